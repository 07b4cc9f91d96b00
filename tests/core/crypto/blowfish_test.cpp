#include "core/crypto/blowfish.h"

#include <gtest/gtest.h>

#include <string>

namespace arkelon {
namespace {

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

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
    std::string blocks = fromHex("0123456789ABCDEF0123456789ABCDEF");
    cipher.encrypt(reinterpret_cast<unsigned char*>(blocks.data()), blocks.size());
    EXPECT_EQ(toHex(blocks), "FA34EC4847B268B2FA34EC4847B268B2");
}

TEST(BlowfishTest, TakesKeysOfOneTo56Bytes) {
    Blowfish cipher;
    EXPECT_FALSE(cipher.setKey(""));
    EXPECT_TRUE(cipher.setKey("k"));
    EXPECT_TRUE(cipher.setKey(std::string(56, 'k')));
    EXPECT_FALSE(cipher.setKey(std::string(57, 'k')));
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
