#pragma once
// Blowfish in electronic code book mode: every 8-byte block is enciphered on its own, read
// and written as big-endian words, so secure vaults match the published vectors everywhere.
#include <cstddef>
#include <string>
#include <string_view>

struct gcry_cipher_handle;

namespace arkelon {

inline constexpr size_t kBlowfishBlock = 8;
// The key schedule's limit; the library would take longer keys, we do not.
inline constexpr size_t kMaxKeyBytes = 56;

// One handle: use it from one thread at a time. The library wipes the schedule on close.
class Blowfish {
public:
    Blowfish() = default;
    ~Blowfish();
    Blowfish(Blowfish&& other) noexcept;
    Blowfish& operator=(Blowfish&& other) noexcept;
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    // The key's bytes as typed; false for an empty key, one over 56 bytes, or no cipher.
    bool setKey(std::string_view key);

    // In place; `length` is a multiple of 8.
    void encrypt(unsigned char* data, size_t length) const;
    void decrypt(unsigned char* data, size_t length) const;

private:
    gcry_cipher_handle* handle_ = nullptr;
};

// True for a key the cipher takes: 1 to 56 bytes.
bool isUsableKey(std::string_view key);

// Overwrites a copy of a key before it is released.
void wipeSecret(std::string& secret);
void wipeBytes(void* data, size_t length);

}  // namespace arkelon
