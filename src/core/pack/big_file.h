#pragma once
// Compressible files too big to read whole, or to deflate on one thread. Read in pieces, once
// for the checksum and once more to deflate it on several threads, only the archive is kept:
// the pieces are deflated straight into it.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/byte_buffer.h"

namespace arkelon {

// Compressible files past this many bytes are read in pieces.
inline constexpr int64_t kBigFileBytes = int64_t{16} << 20;
// What deflating in pieces holds beside the archive: a window of the file and its pieces
// deflated.
inline constexpr uint64_t kPiecesInFlightBytes = uint64_t{64} << 20;

// Why a file was refused that changed between its reads.
inline constexpr std::string_view kFileChangedText = "The file changed while it was being added.";

// The CRC-32 of the first `size` bytes of the open file, or the errno (EIO for a file that
// ended early). The bytes are read into `into` when it is given, which holds `size` of them.
struct PiecesCrc {
    int error = 0;
    uint32_t crc = 0;
};
PiecesCrc crcInPieces(int fd, uint64_t size, unsigned char* into = nullptr);

// The file deflated at the packing level, a few MiB at a time on as many threads as there are
// cores, into `into` from `at` on: the length of the deflated data, or none when it does not
// make the file 2 % smaller or there is no memory for it; the errno when the file cannot be
// read. The CRC-32 of what was read tells whether the file is still the one first read.
// As many as there are cores, up to eight.
unsigned deflateThreads();

struct Deflated {
    int error = 0;
    uint32_t crc = 0;
    std::optional<uint64_t> length;
};
Deflated deflateInPieces(int fd, uint64_t size, ByteBuffer& into, size_t at, unsigned threads = deflateThreads());

// What the archive of a big file is made of.
struct BigEntry {
    std::string name;
    time_t modified = 0;
    // The CRC-32 and length the file had when first read.
    uint32_t crc = 0;
    uint64_t size = 0;
    // The length of the deflated data already in the archive's buffer; without it the file is
    // stored, read once more from `fd` into the buffer.
    std::optional<uint64_t> deflatedLength;
    int fd = -1;
};

// In place of an errno: the file is no longer what was first read.
inline constexpr int kFileChanged = -2;

// The archive, made in `bytes` (which holds the deflated data at entryDataOffset, if any);
// without one, `error` is the errno of a failed read (or kFileChanged) or 0 when memory or the
// zip library failed.
struct BigArchive {
    int error = 0;
    std::optional<ByteBuffer> bytes;
};
BigArchive archiveBigFile(const BigEntry& entry, ByteBuffer bytes);

// A buffer with room for the archive of a big file of `size` bytes; only what is written
// into it takes memory. None when there is not even the room.
std::optional<ByteBuffer> bigArchiveBuffer(const std::string& entryName, uint64_t size);

}  // namespace arkelon
