/*
 * Implements the Blowfish key schedule and block cipher over whole 8-byte blocks, keeping the
 * subkeys in a heap Schedule owned by the Blowfish object. setKey builds the schedule and later
 * keys refill the same one; encrypt and decrypt load each block as two big-endian words, run the
 * rounds and store them back, eight blocks at a time while eight remain, then one at a time. The
 * schedule is wiped when the object is destroyed or assigned over.
 */
#include "core/crypto/blowfish.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/crypto/blowfish_tables.h"

namespace arkelon {

struct Blowfish::Schedule {
    uint32_t p[18];
    uint32_t s[4][256];
};

namespace {

using Schedule = Blowfish::Schedule;

// Blocks enciphered side by side: one block's rounds wait on its S-box reads, so several
// independent blocks keep the processor busy meanwhile.
constexpr size_t kLanes = 8;

// Four S-box lookups indexed by the four bytes of x, the highest byte into the first box, combined
// by add, xor, add modulo 2^32.
inline uint32_t feistel(const Schedule& k, uint32_t x) {
    return ((k.s[0][x >> 24] + k.s[1][(x >> 16) & 0xFF]) ^ k.s[2][(x >> 8) & 0xFF]) + k.s[3][x & 0xFF];
}

// Deciphering runs the same rounds with the P-array reversed.
template <size_t N, bool Encrypt>
inline void rounds(const Schedule& k, uint32_t (&left)[N], uint32_t (&right)[N]) {
#pragma GCC unroll 8
    // Each pass does two rounds, so eight passes make sixteen; every block takes a round before
    // any block takes the next, which is where the lanes overlap.
    for (size_t i = 0; i < 16; i += 2) {
        const uint32_t first = Encrypt ? k.p[i] : k.p[17 - i];
        const uint32_t second = Encrypt ? k.p[i + 1] : k.p[16 - i];
#pragma GCC unroll 8
        for (size_t n = 0; n < N; ++n) {
            left[n] ^= first;
            right[n] ^= feistel(k, left[n]);
        }
#pragma GCC unroll 8
        for (size_t n = 0; n < N; ++n) {
            right[n] ^= second;
            left[n] ^= feistel(k, right[n]);
        }
    }
    // The last step undoes the final swap and whitens with the two remaining subkeys: P[16] and
    // P[17] when enciphering, P[1] and P[0] when deciphering.
    const uint32_t lastLeft = Encrypt ? k.p[16] : k.p[1];
    const uint32_t lastRight = Encrypt ? k.p[17] : k.p[0];
#pragma GCC unroll 8
    for (size_t n = 0; n < N; ++n) {
        const uint32_t swapped = left[n] ^ lastLeft;
        left[n] = right[n] ^ lastRight;
        right[n] = swapped;
    }
}

inline uint32_t loadBigEndian(const unsigned char* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap32(word);
}

inline void storeBigEndian(unsigned char* bytes, uint32_t word) {
    word = __builtin_bswap32(word);
    std::memcpy(bytes, &word, sizeof word);
}

template <size_t N, bool Encrypt>
inline void cryptBlocks(const Schedule& k, unsigned char* data) {
    uint32_t left[N];
    uint32_t right[N];
#pragma GCC unroll 8
    for (size_t n = 0; n < N; ++n) {
        left[n] = loadBigEndian(data + kBlowfishBlock * n);
        right[n] = loadBigEndian(data + kBlowfishBlock * n + 4);
    }
    rounds<N, Encrypt>(k, left, right);
#pragma GCC unroll 8
    for (size_t n = 0; n < N; ++n) {
        storeBigEndian(data + kBlowfishBlock * n, left[n]);
        storeBigEndian(data + kBlowfishBlock * n + 4, right[n]);
    }
}

template <bool Encrypt>
void cryptAll(const Schedule& k, unsigned char* data, size_t length) {
    size_t at = 0;
    // Runs of eight blocks first, then single blocks; bytes past the last whole block are left as
    // they are, e.g. 90 bytes give one run of 64, three single blocks and 2 untouched bytes.
    for (; at + kLanes * kBlowfishBlock <= length; at += kLanes * kBlowfishBlock) cryptBlocks<kLanes, Encrypt>(k, data + at);
    for (; at + kBlowfishBlock <= length; at += kBlowfishBlock) cryptBlocks<1, Encrypt>(k, data + at);
}

// XORs the key, cycled to cover all 72 bytes of P, into the initial P-array, then replaces P and
// each S-box pair by pair with the running encipherment of a zero block under the schedule as it
// changes. An empty key would make the modulus zero, so callers check the key first.
void expandKey(Schedule& k, std::string_view key) {
    std::memcpy(k.p, kBlowfishInitialP, sizeof k.p);
    std::memcpy(k.s, kBlowfishInitialS, sizeof k.s);
    size_t next = 0;
    for (uint32_t& word : k.p) {
        uint32_t mixed = 0;
        for (int byte = 0; byte < 4; ++byte) {
            // A 5-byte key "abcde" gives the words abcd, eabc, deab and so on.
            mixed = mixed << 8 | static_cast<unsigned char>(key[next]);
            next = (next + 1) % key.size();
        }
        word ^= mixed;
    }
    uint32_t left[1] = {0};
    uint32_t right[1] = {0};
    const auto replace = [&](uint32_t* words, size_t count) {
        for (size_t i = 0; i < count; i += 2) {
            rounds<1, true>(k, left, right);
            words[i] = left[0];
            words[i + 1] = right[0];
        }
    };
    replace(k.p, 18);
    for (auto& box : k.s) replace(box, 256);
}

}  // namespace

Blowfish::Blowfish() = default;

Blowfish::~Blowfish() {
    if (schedule_) wipeBytes(schedule_.get(), sizeof(Schedule));
}

Blowfish::Blowfish(Blowfish&& other) noexcept = default;

// Wipes this object's own schedule before taking over the other's, so the old subkeys do not
// outlive the assignment.
Blowfish& Blowfish::operator=(Blowfish&& other) noexcept {
    if (this != &other) {
        if (schedule_) wipeBytes(schedule_.get(), sizeof(Schedule));
        schedule_ = std::move(other.schedule_);
    }
    return *this;
}

bool Blowfish::setKey(std::string_view key) {
    if (!isUsableKey(key)) return false;
    // The schedule is allocated once and reused by later keys; nothrow turns a failed allocation
    // into false.
    if (!schedule_) schedule_.reset(new (std::nothrow) Schedule);
    if (!schedule_) return false;
    // A key whose schedule repeats an S-box entry is as usable as any other typed key.
    expandKey(*schedule_, key);
    return true;
}

void Blowfish::encrypt(unsigned char* data, size_t length) const { cryptAll<true>(*schedule_, data, length); }

void Blowfish::decrypt(unsigned char* data, size_t length) const { cryptAll<false>(*schedule_, data, length); }

bool isUsableKey(std::string_view key) { return !key.empty() && key.size() <= kMaxKeyBytes; }

void wipeBytes(void* data, size_t length) {
    if (length) explicit_bzero(data, length);
}

void wipeSecret(std::string& secret) {
    // The whole capacity: a key shortened earlier leaves its tail behind the size.
    secret.resize(secret.capacity());
    wipeBytes(secret.data(), secret.size());
    secret.clear();
}

}  // namespace arkelon
