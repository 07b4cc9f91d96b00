/*
 * Reads a large file through its descriptor with pread in 1 MiB pieces, feeding each piece to a
 * CRC, to raw deflate or to an ArchiveWriter. writeStreamedContent writes the content either as
 * the file's raw bytes or as a one-entry zip from writeSingleEntryArchive. It rejects the result
 * when the CRC of what it read differs from content.crc. Every pieced read on a thread shares that
 * thread's single buffer, so a take callback must not keep its span past the call or start another
 * pieced read.
 */
#include "core/pack/streamed_file.h"

#include <unistd.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "core/common/file_bytes.h"
#include "core/common/reason.h"
#include "core/pack/checksum.h"

namespace arkelon {

namespace {

constexpr size_t kPiece = size_t{1} << 20;
// The level the in-memory packing uses, for the same balance of speed and size.
constexpr int kDeflateLevel = 6;
// A taker that stopped the reading.
constexpr int kStopped = ECANCELED;

unsigned char* pieceBuffer() {
    // Allocated on the thread's first use and freed when the thread ends.
    thread_local const std::unique_ptr<unsigned char[]> piece(new unsigned char[kPiece]);
    return piece.get();
}

// Reads exactly length bytes at offset without moving the file position. Interrupted calls are
// retried, and a read of 0 bytes before the end means the file is shorter than expected (EIO).
int readAt(int fd, unsigned char* into, size_t length, uint64_t offset) {
    while (length > 0) {
        const ssize_t got = ::pread(fd, into, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO;
        into += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<size_t>(got);
    }
    return 0;
}

// Example: 2.5 MiB is taken as 1 MiB, 1 MiB and 0.5 MiB, and a size of 0 never calls take. take
// returning false stops the loop with kStopped.
int readPieces(int fd, uint64_t size, const std::function<bool(std::span<const unsigned char>)>& take) {
    unsigned char* piece = pieceBuffer();
    for (uint64_t offset = 0; offset < size;) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kPiece, size - offset));
        if (const int error = readAt(fd, piece, length, offset)) return error;
        if (!take({piece, length})) return kStopped;
        offset += length;
    }
    return 0;
}

constexpr std::string_view kNotWritten = "The content could not be written.";

ArchiveEntry entryOf(const StreamedContent& content) {
    // An empty deflated vector means the entry is stored with fileSize bytes of data. The read
    // callback is left empty for the caller to fill.
    const bool deflated = !content.deflated.empty();
    return {content.entryName, content.modified, content.crc, content.fileSize, deflated,
            deflated ? content.deflated.size() : content.fileSize, {}};
}

}  // namespace

int readInPieces(int fd, uint64_t size, const std::function<void(std::span<const unsigned char>)>& take) {
    return readPieces(fd, size, [&](std::span<const unsigned char> piece) {
        take(piece);
        return true;
    });
}

// The CRC starts at 0 and is continued piece by piece over exactly size bytes.
PiecesCrc crcInPieces(int fd, uint64_t size) {
    uint32_t crc = 0;
    const int error =
        readInPieces(fd, size, [&](std::span<const unsigned char> piece) { crc = crc32Continued(crc, piece); });
    return {error, crc};
}

Deflated deflateInPieces(int fd, uint64_t size) {
    z_stream stream{};
    // Negative window bits give raw deflate with no zlib wrapper. If setup fails, the result has
    // no bytes and no error, just like output not worth keeping.
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // Output that does not come out 2 % smaller is not worth keeping.
    const uint64_t worthKeeping = size - size / 50;
    std::vector<unsigned char> out;
    Deflated result;
    uint64_t offset = 0;
    const auto deflatePiece = [&](std::span<const unsigned char> piece) {
        // The CRC covers every byte read, whether or not the deflated copy is kept.
        result.crc = crc32Continued(result.crc, piece);
        offset += piece.size();
        stream.next_in = piece.data();
        stream.avail_in = static_cast<uInt>(piece.size());
        // Only the last piece finishes the stream.
        const int flush = offset == size ? Z_FINISH : Z_NO_FLUSH;
        int step = Z_OK;
        do {
            try {
                // The buffer grows to 2 MiB past what is written whenever less than 1 MiB is free.
                // next_out is recomputed afterwards, because growing can move the data.
                if (out.size() - stream.total_out < kPiece) out.resize(stream.total_out + 2 * kPiece);
            } catch (const std::bad_alloc&) {
                return false;
            }
            stream.next_out = out.data() + stream.total_out;
            stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
            step = deflate(&stream, flush);
            // Stopping as soon as the output reaches the limit avoids deflating the rest of a file
            // that will not shrink enough.
            if (stream.total_out >= worthKeeping) return false;
        } while (step == Z_OK && (stream.avail_in > 0 || flush == Z_FINISH));
        return step == Z_OK || step == Z_STREAM_END;
    };
    const int error = readPieces(fd, size, deflatePiece);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // A stop, whether for memory or for size, gives no bytes, no error and a CRC of 0.
    if (error == kStopped) return {0, 0, std::nullopt};
    result.error = error;
    // After a read error bytes stays empty, and crc covers only what was read.
    if (error == 0) result.bytes = std::move(out);
    return result;
}

std::optional<uint64_t> streamedLength(const StreamedContent& content) {
    // Raw bytes are exactly the file; a container's length comes from the archive code.
    if (!content.container) return content.fileSize;
    return singleEntryArchiveLength(entryOf(content));
}

std::string writeStreamedContent(const StreamedContent& content, const ArchiveWriter& write) {
    ArchiveEntry entry = entryOf(content);
    // A deflated entry is written from the copy kept in memory, so the file is not read again on
    // this path.
    if (entry.deflated) {
        entry.read = [&](unsigned char* out, uint64_t offset, size_t length) {
            std::memcpy(out, content.deflated.data() + offset, length);
            return true;
        };
        return writeSingleEntryArchive(entry, write) ? std::string() : std::string(kNotWritten);
    }
    const FileForReading file = openForReading(content.sourcePath);
    if (!file.fd.valid()) return systemErrorText(file.error);
    uint32_t crc = 0;
    int readError = 0;
    if (!content.container) {
        uint64_t offset = 0;
        // Each piece is written at the same offset it was read from, and the CRC grows with it. A
        // failed write stops the reading.
        readError = readPieces(file.fd.get(), content.fileSize, [&](std::span<const unsigned char> piece) {
            crc = crc32Continued(crc, piece);
            const bool written = write(offset, piece);
            offset += piece.size();
            return written;
        });
        if (readError == kStopped) return std::string(kNotWritten);
    } else {
        // libzip reads the entry's data once, in order.
        uint64_t next = 0;
        entry.read = [&](unsigned char* out, uint64_t offset, size_t length) {
            // Data asked for out of order fails the read, and so does any read after an earlier
            // failure; the first error is kept.
            if (offset != next) readError = EIO;
            if (readError == 0) readError = readAt(file.fd.get(), out, length, offset);
            if (readError != 0) return false;
            crc = crc32Continued(crc, {out, length});
            next += length;
            return true;
        };
        const bool written = writeSingleEntryArchive(entry, write);
        // A failed write with no read error is reported as not written. A read error is reported
        // by its errno text instead.
        if (!written && readError == 0) return std::string(kNotWritten);
    }
    if (readError != 0) return systemErrorText(readError);
    // A CRC other than the one taken when packing means the file changed since then.
    return crc == content.crc ? std::string() : std::string(kFileChangedText);
}

}  // namespace arkelon
