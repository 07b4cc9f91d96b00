#include "core/pack/big_file.h"

#include <unistd.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "core/pack/checksum.h"
#include "core/pack/zip_archive.h"

namespace arkelon {

namespace {

constexpr size_t kPiece = size_t{1} << 20;
// The level the in-memory packing uses, for the same balance of speed and size.
constexpr int kDeflateLevel = 6;
// A taker that stopped the reading.
constexpr int kStopped = ECANCELED;

unsigned char* pieceBuffer() {
    thread_local const std::unique_ptr<unsigned char[]> piece(new unsigned char[kPiece]);
    return piece.get();
}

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

}  // namespace

unsigned char* BlockBytes::spaceAtEnd() {
    if (spaceLeft() == 0) {
        std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kBlock]);
        if (!block) return nullptr;
        try {
            blocks_.push_back(std::move(block));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return blocks_[size_ / kBlock].get() + size_ % kBlock;
}

void BlockBytes::copyOut(unsigned char* out, uint64_t offset, size_t length) const {
    while (length > 0) {
        const size_t within = static_cast<size_t>(offset % kBlock);
        const size_t n = std::min(length, kBlock - within);
        std::memcpy(out, blocks_[offset / kBlock].get() + within, n);
        out += n;
        offset += n;
        length -= n;
    }
}

PiecesCrc crcInPieces(int fd, uint64_t size) {
    uint32_t crc = 0;
    const int error = readPieces(fd, size, [&](std::span<const unsigned char> piece) {
        crc = crc32Continued(crc, piece);
        return true;
    });
    return {error, crc};
}

Deflated deflateInPieces(int fd, uint64_t size) {
    z_stream stream{};
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // Output that does not come out 2 % smaller is not worth keeping.
    const uint64_t worthKeeping = size - size / 50;
    BlockBytes out;
    Deflated result;
    uint64_t offset = 0;
    const auto deflatePiece = [&](std::span<const unsigned char> piece) {
        result.crc = crc32Continued(result.crc, piece);
        offset += piece.size();
        stream.next_in = piece.data();
        stream.avail_in = static_cast<uInt>(piece.size());
        const int flush = offset == size ? Z_FINISH : Z_NO_FLUSH;
        int step = Z_OK;
        do {
            stream.next_out = out.spaceAtEnd();
            if (!stream.next_out) return false;
            stream.avail_out = static_cast<uInt>(out.spaceLeft());
            step = deflate(&stream, flush);
            out.grow(out.spaceLeft() - stream.avail_out);
            if (out.size() >= worthKeeping) return false;
        } while (step == Z_OK && (stream.avail_in > 0 || flush == Z_FINISH));
        return step == Z_OK || step == Z_STREAM_END;
    };
    const int error = readPieces(fd, size, deflatePiece);
    deflateEnd(&stream);
    if (error == kStopped) return {0, 0, std::nullopt};
    result.error = error;
    if (error == 0) result.bytes = std::move(out);
    return result;
}

BigArchive archiveBigFile(const BigEntry& big) {
    ArchiveEntry entry{big.name, big.modified, big.crc, big.size, big.deflated != nullptr,
                       big.deflated ? big.deflated->size() : big.size, {}};
    const std::optional<uint64_t> length = singleEntryArchiveLength(entry);
    if (!length) return {};
    ByteBuffer archive;
    try {
        archive.resize(*length);
    } catch (const std::bad_alloc&) {
        return {};
    }
    int readError = 0;
    uint32_t crc = 0;
    uint64_t next = 0;
    if (big.deflated) {
        entry.read = [&](unsigned char* out, uint64_t offset, size_t count) {
            big.deflated->copyOut(out, offset, count);
            return true;
        };
    } else {
        // libzip reads the entry's data once, in order.
        entry.read = [&](unsigned char* out, uint64_t offset, size_t count) {
            if (offset != next) readError = EIO;
            if (readError == 0) readError = readAt(big.fd, out, count, offset);
            if (readError != 0) return false;
            crc = crc32Continued(crc, {out, count});
            next += count;
            return true;
        };
    }
    const ArchiveWriter intoArchive = [&](uint64_t offset, std::span<const unsigned char> bytes) {
        if (offset + bytes.size() > archive.size()) return false;
        std::memcpy(archive.data() + offset, bytes.data(), bytes.size());
        return true;
    };
    const bool written = writeSingleEntryArchive(entry, intoArchive);
    if (readError != 0) return {readError, std::nullopt};
    if (!written) return {};
    if (!big.deflated && crc != big.crc) return {kFileChanged, std::nullopt};
    return {0, std::move(archive)};
}

}  // namespace arkelon
