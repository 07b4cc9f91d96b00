/*
 * Checks the Blowfish class three ways: against fixed known-answer vectors, against libgcrypt's
 * Blowfish in ECB mode for every key length, and against its own key-length limits and wipeSecret.
 * Vectors are written in hex and turned into raw bytes before use. Each check encrypts a buffer in
 * place, compares it, then decrypts it and expects the original bytes back.
 */
#include "core/crypto/blowfish.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace arkelon {
namespace {

// Reads two hex digits per byte. A last unpaired digit is dropped, because the loop needs both i
// and i + 1 inside the string.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string toHex(const std::string& bytes) {
    // Upper-case digits, so results compare directly with the vectors' text.
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// One vector holds a key, a plaintext and a ciphertext, all in hex. Keys range from one byte
// ("F0") to 24 bytes.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published vectors, including the variable-length key schedule ones.
const Vector kVectors[] = {
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

TEST(BlowfishTest, MatchesPublishedVectorsBothWays) {
    for (const Vector& vector : kVectors) {
        Blowfish cipher;
        ASSERT_TRUE(cipher.setKey(fromHex(vector.key))) << vector.key;
        std::string block = fromHex(vector.plain);
        cipher.encrypt(reinterpret_cast<unsigned char*>(block.data()), block.size());
        EXPECT_EQ(toHex(block), vector.cipher) << vector.key;
        cipher.decrypt(reinterpret_cast<unsigned char*>(block.data()), block.size());
        EXPECT_EQ(toHex(block), vector.plain) << vector.key;
    }
}

TEST(BlowfishTest, EveryBlockIsEncipheredOnItsOwn) {
    Blowfish cipher;
    ASSERT_TRUE(cipher.setKey(fromHex("0101010101010101")));
    // Two equal plaintext blocks must give two equal ciphertext blocks, so no block's output
    // depends on the block before it.
    std::string blocks = fromHex("0123456789ABCDEF0123456789ABCDEF");
    cipher.encrypt(reinterpret_cast<unsigned char*>(blocks.data()), blocks.size());
    EXPECT_EQ(toHex(blocks), "FA34EC4847B268B2FA34EC4847B268B2");
}

// The crypto library's Blowfish as the reference: every key length, runs of blocks that fill
// the side-by-side lanes and leave every possible tail, and keys whose schedules repeat entries.
std::vector<unsigned char> libraryEncrypt(const std::string& key, std::vector<unsigned char> data) {
    // The static lambda sets libgcrypt up once per process. It checks the version first, which the
    // library needs before other calls, then turns off secure memory, then marks initialization
    // finished.
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    EXPECT_TRUE(ready);
    gcry_cipher_hd_t handle = nullptr;
    EXPECT_EQ(gcry_cipher_open(&handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0), 0u);
    // Lets the handle accept keys the library would flag as weak, so setkey does not fail on them.
    gcry_cipher_ctl(handle, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    gcry_cipher_setkey(handle, key.data(), key.size());
    gcry_cipher_encrypt(handle, data.data(), data.size(), nullptr, 0);
    gcry_cipher_close(handle);
    return data;
}

TEST(BlowfishTest, MatchesTheCryptoLibraryForEveryKeyLengthAndBlockCount) {
    // A fixed seed gives the same keys and data on every run.
    std::mt19937 random(7);
    for (size_t keyLength = 1; keyLength <= kMaxKeyBytes; ++keyLength) {
        std::string key(keyLength, '\0');
        for (char& c : key) c = static_cast<char>(random());
        if (keyLength == 3) key = std::string(3, '\0');
        // For keyLength 5 this is 8 × 6 + 1024 = 1072 bytes, or 134 blocks. The keyLength % 20
        // term changes the block count from one key length to the next.
        std::vector<unsigned char> plain(kBlowfishBlock * (keyLength % 20 + 1) + 1024);
        for (unsigned char& byte : plain) byte = static_cast<unsigned char>(random());
        Blowfish cipher;
        ASSERT_TRUE(cipher.setKey(key));
        std::vector<unsigned char> data = plain;
        cipher.encrypt(data.data(), data.size());
        EXPECT_EQ(data, libraryEncrypt(key, plain)) << keyLength;
        cipher.decrypt(data.data(), data.size());
        EXPECT_EQ(data, plain) << keyLength;
    }
}

TEST(BlowfishTest, TakesKeysOfOneTo56Bytes) {
    Blowfish cipher;
    EXPECT_FALSE(cipher.setKey(""));
    EXPECT_TRUE(cipher.setKey("k"));
    EXPECT_TRUE(cipher.setKey(std::string(56, 'k')));
    EXPECT_FALSE(cipher.setKey(std::string(57, 'k')));
    // isUsableKey agrees with setKey on the first length past the limit.
    EXPECT_FALSE(isUsableKey(std::string(57, 'k')));
}

TEST(BlowfishTest, WipeSecretClearsTheWholeBuffer) {
    std::string secret = "a key long enough to live on the heap, not inline";
    const char* data = secret.data();
    const size_t length = secret.size();
    wipeSecret(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(std::string(data, length), std::string(length, '\0'));
}

}  // namespace
}  // namespace arkelon
