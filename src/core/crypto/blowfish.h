#pragma once
// Blowfish in electronic code book mode: every 8-byte block is enciphered on its own, read
// and written as big-endian words, so secure vaults match the published vectors everywhere.
// Our own rounds rather than a library's: every page SQLite reads of a secure vault passes
// through here, and a library call per block cost more than the reading itself.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace arkelon {

inline constexpr size_t kBlowfishBlock = 8;
// The key schedule's limit; the library would take longer keys, we do not.
inline constexpr size_t kMaxKeyBytes = 56;

// One key schedule: use it from one thread at a time. The schedule is wiped when released.
class Blowfish {
public:
    Blowfish();
    ~Blowfish();
    Blowfish(Blowfish&& other) noexcept;
    Blowfish& operator=(Blowfish&& other) noexcept;
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    // The key's bytes as typed; false for an empty key, one over 56 bytes, or no memory.
    bool setKey(std::string_view key);

    // In place; `length` is a multiple of 8.
    void encrypt(unsigned char* data, size_t length) const;
    void decrypt(unsigned char* data, size_t length) const;

    struct Schedule;

private:
    std::unique_ptr<Schedule> schedule_;
};

// True for a key the cipher takes: 1 to 56 bytes.
bool isUsableKey(std::string_view key);

// Overwrites a copy of a key before it is released.
void wipeSecret(std::string& secret);
void wipeBytes(void* data, size_t length);

}  // namespace arkelon
