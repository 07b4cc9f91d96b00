#pragma once
// Compressible files too big to read whole. Held whole, a file, its deflated copy and the
// archive made of it would need well over twice its size; read in pieces instead, once for
// the checksum and once more to deflate it, only the deflated copy is kept, in blocks, and the
// archive is made from it in one buffer of its exact length.
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/byte_buffer.h"

namespace arkelon {

// Compressible files past this many bytes are read in pieces.
inline constexpr int64_t kBigFileBytes = int64_t{64} << 20;

// Why a file was refused that changed between its reads.
inline constexpr std::string_view kFileChangedText = "The file changed while it was being added.";

// Bytes kept in blocks of one size, so that growing never copies what is there: a vector
// doubling past a few hundred MiB would hold both copies at once.
class BlockBytes {
public:
    static constexpr size_t kBlock = size_t{1} << 20;

    uint64_t size() const { return size_; }
    // Room for at least one more byte at the end; null when there is no memory for it.
    unsigned char* spaceAtEnd();
    size_t spaceLeft() const { return blocks_.size() * kBlock - size_; }
    void grow(size_t filled) { size_ += filled; }
    // False when there is no memory for them.
    bool append(std::span<const unsigned char> bytes);
    void copyOut(unsigned char* out, uint64_t offset, size_t length) const;

private:
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    uint64_t size_ = 0;
};

// The CRC-32 of the first `size` bytes of the open file, or the errno (EIO for a file that
// ended early).
struct PiecesCrc {
    int error = 0;
    uint32_t crc = 0;
};
PiecesCrc crcInPieces(int fd, uint64_t size);

// The file deflated at the packing level, a few MiB at a time on as many threads as there are
// cores, when that makes it smaller by 2 % or more: nothing when it does not, or when there is
// no memory for it; the errno when it cannot be read. The CRC-32 of what was read tells
// whether the file is still the one first read.
// As many as there are cores, up to eight.
unsigned deflateThreads();

struct Deflated {
    int error = 0;
    uint32_t crc = 0;
    std::optional<BlockBytes> bytes;
};
Deflated deflateInPieces(int fd, uint64_t size, unsigned threads = deflateThreads());

// What the archive of a big file is made of.
struct BigEntry {
    std::string name;
    time_t modified = 0;
    // The CRC-32 and length the file had when first read.
    uint32_t crc = 0;
    uint64_t size = 0;
    // The entry's data; without it the file is stored, read once more from `fd`.
    const BlockBytes* deflated = nullptr;
    int fd = -1;
};

// In place of an errno: the file is no longer what was first read.
inline constexpr int kFileChanged = -2;

// The archive; without one, `error` is the errno of a failed read (or kFileChanged) or 0 when
// memory or the zip library failed.
struct BigArchive {
    int error = 0;
    std::optional<ByteBuffer> bytes;
};
BigArchive archiveBigFile(const BigEntry& entry);

}  // namespace arkelon
