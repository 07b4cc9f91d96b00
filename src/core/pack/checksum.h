#pragma once
// CRC-32 as used by ZIP and PNG, and the `checksum` column's text for it.
#include <cstdint>
#include <span>
#include <string>

namespace arkelon {

struct FileCrc {
    int error = 0;  // errno or kNotRegularFile when the file could not be read, else 0
    uint32_t crc = 0;
};

uint32_t crc32Of(std::span<const unsigned char> bytes);
// The CRC-32 of the bytes before, `crc`, continued over `bytes`.
uint32_t crc32Continued(uint32_t crc, std::span<const unsigned char> bytes);

// A file that cannot be opened or read, or is no regular file, yields the reason and CRC 0.
FileCrc fileChecksum(const std::string& path);

// The decimal CRC, or "0" when there was an error or the CRC is 0.
std::string checksumText(int error, uint32_t crc);
inline std::string checksumText(const FileCrc& result) { return checksumText(result.error, result.crc); }

}  // namespace arkelon
