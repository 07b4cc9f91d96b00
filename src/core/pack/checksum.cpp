/*
 * Computes CRC-32 with libdeflate, either from scratch or continued from an earlier CRC, and for a
 * whole file read in 1 MiB blocks through a buffer each thread keeps; checksumText turns a result
 * into the decimal text the checksum column holds.
 */
#include "core/pack/checksum.h"

#include <libdeflate.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "core/common/file_bytes.h"

namespace arkelon {

namespace {

constexpr size_t kReadBlock = 1 << 20;

}  // namespace

uint32_t crc32Of(std::span<const unsigned char> bytes) {
    return libdeflate_crc32(0, bytes.data(), bytes.size());
}

uint32_t crc32Continued(uint32_t crc, std::span<const unsigned char> bytes) {
    return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

FileCrc fileChecksum(const std::string& path) {
    const FileForReading file = openForReading(path);
    if (!file.fd.valid()) return {file.error, 0};
    const int fd = file.fd.get();
    // Each thread allocates its own block on first use and keeps it for the thread's life, so
    // checksums running in parallel never share a buffer.
    thread_local const std::unique_ptr<unsigned char[]> block(new unsigned char[kReadBlock]);
    uint32_t crc = 0;
    FileCrc result;
    for (;;) {
        const ssize_t got = ::read(fd, block.get(), kReadBlock);
        if (got == 0) break;
        if (got < 0) {
            // An interrupted read is retried; it is not taken as the end of the file or as a
            // failure.
            if (errno == EINTR) continue;
            // A checksum of part of the file would pass for the whole one.
            result = {errno, 0};
            break;
        }
        crc = libdeflate_crc32(crc, block.get(), static_cast<size_t>(got));
    }
    // On a read error the CRC stays 0, so checksumText gives "0" for it.
    if (result.error == 0) result.crc = crc;
    return result;
}

std::string checksumText(int error, uint32_t crc) {
    // A CRC that is truly 0 also gives "0", the same text as an error; error 0 with CRC 1234 gives
    // "1234".
    return error == 0 && crc != 0 ? std::to_string(crc) : "0";
}

}  // namespace arkelon
