#pragma once
// Files too big to hold whole. Packing reads them in pieces, once for the checksum and, when
// they are compressed, once more to deflate them, keeping only the deflated copy; the content
// is made again piece by piece as it is stored, from the file read once more and checked
// against that checksum, so a file changed meanwhile is never stored half old, half new.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/pack/zip_archive.h"

namespace arkelon {

// Why a file was refused that changed between its reads.
inline constexpr std::string_view kFileChangedText = "The file changed while it was being added.";

// Files past this many bytes take the streamed way.
inline constexpr int64_t kStreamedFileBytes = int64_t{64} << 20;

struct StreamedContent {
    std::string sourcePath;
    // A one-entry archive around the file, or the file's bytes as they are.
    bool container = false;
    std::string entryName;
    time_t modified = 0;
    uint32_t crc = 0;
    uint64_t fileSize = 0;
    // The entry's data when it is deflated; empty when the file goes in as it is.
    std::vector<unsigned char> deflated;
    // The content column's length.
    uint64_t length = 0;
};

// Hands the first `size` bytes of the open file to `take` in order, in pieces; 0, or the errno
// (EIO for a file that ended early).
int readInPieces(int fd, uint64_t size, const std::function<void(std::span<const unsigned char>)>& take);

// The CRC-32 of the first `size` bytes, or the errno.
struct PiecesCrc {
    int error = 0;
    uint32_t crc = 0;
};
PiecesCrc crcInPieces(int fd, uint64_t size);

// The file deflated at the packing level when that makes it smaller by 2 % or more: nothing
// when it does not, or when there is no memory for it; the errno when it cannot be read. The
// CRC-32 of what was read tells whether the file is still the one first read.
struct Deflated {
    int error = 0;
    uint32_t crc = 0;
    std::optional<std::vector<unsigned char>> bytes;
};
Deflated deflateInPieces(int fd, uint64_t size);

// The length of the content once made, or nothing when the archive cannot be made.
std::optional<uint64_t> streamedLength(const StreamedContent& content);

// Makes the content through `write`, in order; an empty text when all of it was written,
// otherwise why not.
std::string writeStreamedContent(const StreamedContent& content, const ArchiveWriter& write);

}  // namespace arkelon
