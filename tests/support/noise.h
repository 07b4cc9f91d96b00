#pragma once
// Bytes that do not deflate, the same for the same seed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace arkelon::test {

inline std::string noise(size_t length, uint32_t seed = 1) {
    std::string bytes(length, '\0');
    uint32_t state = seed;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace arkelon::test
