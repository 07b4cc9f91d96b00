#pragma once
// What the rar reader does not tell about a rar archive, read from its headers ourselves:
// whether the headers are encrypted, and per file header whether its data is encrypted,
// stored or a link, with the CRC-32 a stored entry must match. The n-th file header is the
// n-th entry the reader lists; service headers are not entries.
#include <cstdint>
#include <string>
#include <vector>

namespace arkelon {

struct RarFileHeader {
    bool folder = false;
    bool encrypted = false;
    bool stored = false;
    bool link = false;
    bool hasCrc = false;
    uint32_t crc = 0;
};

struct RarLayout {
    // False when the file is no rar archive or its headers could not be walked to the end.
    bool readable = false;
    bool headersEncrypted = false;
    std::vector<RarFileHeader> files;
};

RarLayout readRarLayout(const std::string& path);

}  // namespace arkelon
