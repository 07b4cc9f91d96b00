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
#include <thread>
#include <vector>

#include "core/common/worker_threads.h"
#include "core/pack/checksum.h"
#include "core/pack/zip_archive.h"

namespace arkelon {

namespace {

constexpr size_t kPiece = size_t{1} << 20;
// The level the in-memory packing uses, for the same balance of speed and size.
constexpr int kDeflateLevel = 6;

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

// Reads a piece at a time into `into`, or into one piece buffer when it is null.
int readPieces(int fd, uint64_t size, unsigned char* into,
               const std::function<void(std::span<const unsigned char>)>& take) {
    for (uint64_t offset = 0; offset < size;) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(kPiece, size - offset));
        unsigned char* piece = into ? into + offset : pieceBuffer();
        if (const int error = readAt(fd, piece, length, offset)) return error;
        take({piece, length});
        offset += length;
    }
    return 0;
}

}  // namespace

PiecesCrc crcInPieces(int fd, uint64_t size, unsigned char* into) {
    uint32_t crc = 0;
    const int error = readPieces(fd, size, into, [&](std::span<const unsigned char> piece) {
        crc = crc32Continued(crc, piece);
    });
    return {error, crc};
}

namespace {

// Pieces deflated side by side: each starts with the last bytes of the one before as its
// dictionary and ends on a byte boundary, so that one after the other they are one stream
// that packs nearly as well as a serial one. Their size alone decides where they are cut,
// whatever the number of threads, so a file always packs to the same bytes.
constexpr size_t kChunk = size_t{4} << 20;
constexpr size_t kDictionary = size_t{32} << 10;

bool deflateChunk(std::span<const unsigned char> dictionary, std::span<const unsigned char> input, bool last,
                  ByteBuffer& out) {
    z_stream stream{};
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    bool done = dictionary.empty() ||
                deflateSetDictionary(&stream, dictionary.data(), static_cast<uInt>(dictionary.size())) == Z_OK;
    try {
        // Room for the worst case and the marker that ends a piece on a byte boundary.
        out.resize(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
    } catch (const std::bad_alloc&) {
        done = false;
    }
    if (done) {
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        const int step = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        done = last ? step == Z_STREAM_END : step == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
        out.resize(stream.total_out);
    }
    deflateEnd(&stream);
    return done;
}

// Deflates the pieces of `window` (whose first kDictionary bytes are the end of the bytes
// before it) on threads of their own; false when one failed.
bool deflateWindow(const unsigned char* window, size_t dictionaryBytes, size_t length, bool endsFile,
                   std::vector<ByteBuffer>& outs) {
    const size_t pieces = (length + kChunk - 1) / kChunk;
    std::vector<char> ok(pieces, 0);
    const auto piece = [&](size_t i) {
        const unsigned char* start = window + kDictionary + i * kChunk;
        const size_t dictionary = i == 0 ? dictionaryBytes : kDictionary;
        const size_t bytes = std::min(kChunk, length - i * kChunk);
        ok[i] = deflateChunk({start - dictionary, dictionary}, {start, bytes}, endsFile && i + 1 == pieces, outs[i]);
    };
    std::vector<std::thread> helpers = startThreads(pieces - 1, [&](size_t i) { piece(i + 1); });
    const size_t next = helpers.size() + 1;
    piece(0);
    for (size_t i = next; i < pieces; ++i) piece(i);
    for (std::thread& helper : helpers) helper.join();
    return std::all_of(ok.begin(), ok.end(), [](char good) { return good != 0; });
}

}  // namespace

unsigned deflateThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

Deflated deflateInPieces(int fd, uint64_t size, ByteBuffer& into, size_t at, unsigned threads) {
    threads = std::max(threads, 1u);
    const size_t windowBytes = kChunk * threads;
    ByteBuffer window;
    std::vector<ByteBuffer> outs(threads);
    try {
        window.resize(kDictionary + static_cast<size_t>(std::min<uint64_t>(windowBytes, size)));
    } catch (const std::bad_alloc&) {
        return {};
    }
    // Output that does not come out 2 % smaller is not worth keeping.
    const uint64_t worthKeeping = size - size / 50;
    uint64_t length = 0;
    Deflated result;
    size_t dictionaryBytes = 0;
    for (uint64_t offset = 0; offset < size;) {
        const size_t read = static_cast<size_t>(std::min<uint64_t>(windowBytes, size - offset));
        unsigned char* data = window.data() + kDictionary;
        if (const int error = readAt(fd, data, read, offset)) {
            result.error = error;
            return result;
        }
        result.crc = crc32Continued(result.crc, {data, read});
        offset += read;
        if (!deflateWindow(window.data(), dictionaryBytes, read, offset == size, outs)) return {};
        for (size_t i = 0; i * kChunk < read; ++i) {
            if (length + outs[i].size() >= worthKeeping) return {};
            try {
                into.resize(at + length + outs[i].size());
            } catch (const std::bad_alloc&) {
                return {};
            }
            std::memcpy(into.data() + at + length, outs[i].data(), outs[i].size());
            length += outs[i].size();
        }
        dictionaryBytes = std::min(read, kDictionary);
        std::memmove(window.data() + kDictionary - dictionaryBytes, data + read - dictionaryBytes, dictionaryBytes);
    }
    result.length = length;
    return result;
}

std::optional<ByteBuffer> bigArchiveBuffer(const std::string& entryName, uint64_t size) {
    ByteBuffer bytes;
    try {
        bytes.reserve(entryDataOffset(entryName) + static_cast<size_t>(size) + archiveHeadersBytes(entryName));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bytes;
}

BigArchive archiveBigFile(const BigEntry& big, ByteBuffer bytes) {
    const bool deflated = big.deflatedLength.has_value();
    const uint64_t dataLength = deflated ? *big.deflatedLength : big.size;
    if (!deflated) {
        // Stored: read once more straight to its place, and checked against the first read.
        const size_t at = entryDataOffset(big.name);
        try {
            bytes.resize(at + static_cast<size_t>(big.size));
        } catch (const std::bad_alloc&) {
            return {};
        }
        const PiecesCrc read = crcInPieces(big.fd, big.size, bytes.data() + at);
        if (read.error != 0) return {read.error, std::nullopt};
        if (read.crc != big.crc) return {kFileChanged, std::nullopt};
    }
    ArchiveEntry entry{big.name, big.modified, big.crc, big.size, deflated, dataLength, {}};
    if (!writeArchiveInto(bytes, std::move(entry), true)) return {};
    return {0, std::move(bytes)};
}

}  // namespace arkelon
