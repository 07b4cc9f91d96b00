// Big files read in pieces: the archive is made only of the bytes first checksummed.
#include "core/pack/big_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "core/common/file_bytes.h"
#include "core/pack/checksum.h"
#include "core/pack/zip_archive.h"
#include "support/noise.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

struct ArchiveCase {
    const char* what;
    bool deflate;
    uint32_t crcDelta;
    uint64_t sizeDelta;
    int error;
};

TEST(BigFile, TheArchiveHoldsOnlyTheBytesFirstReadOrIsRefused) {
    test::TempDir dir;
    dir.write("ledger.txt", std::string(300000, 'x') + "tail");
    const FileForReading file = openForReading(dir.file("ledger.txt"));
    ASSERT_TRUE(file.fd.valid());
    const auto size = static_cast<uint64_t>(file.info.st_size);
    const PiecesCrc first = crcInPieces(file.fd.get(), size);
    ASSERT_EQ(first.error, 0);

    const ArchiveCase cases[] = {
        {"stored, as first read", false, 0, 0, 0},
        {"deflated, as first read", true, 0, 0, 0},
        {"stored, bytes changed since", false, 1, 0, kFileChanged},
        {"stored, the file got shorter", false, 0, 10, EIO},
        {"deflated, the file got shorter", true, 0, 10, EIO},
    };
    for (const ArchiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t claimed = size + c.sizeDelta;
        std::optional<ByteBuffer> buffer = bigArchiveBuffer("ledger.txt", claimed);
        ASSERT_TRUE(buffer);
        const Deflated deflated =
            c.deflate ? deflateInPieces(file.fd.get(), claimed, *buffer, entryDataOffset("ledger.txt")) : Deflated{};
        if (c.deflate) {
            EXPECT_EQ(deflated.error, c.error);
            if (c.error != 0) continue;
            ASSERT_TRUE(deflated.length);
            EXPECT_EQ(deflated.crc, first.crc);
        }
        const BigArchive archive = archiveBigFile(
            {"ledger.txt", file.info.st_mtime, first.crc + c.crcDelta, claimed, deflated.length, file.fd.get()},
            std::move(*buffer));
        EXPECT_EQ(archive.error, c.error);
        ASSERT_EQ(archive.bytes.has_value(), c.error == 0);
        if (!archive.bytes) continue;
        const UnzippedEntry entry = unzipEntry(*archive.bytes, "ledger.txt");
        ASSERT_EQ(entry.result, UnzipResult::Done);
        EXPECT_EQ(crc32Of(entry.bytes), first.crc);
        EXPECT_EQ(entry.bytes.size(), size);
    }
}

TEST(BigFile, DataThatDoesNotShrinkIsNotKeptDeflated) {
    test::TempDir dir;
    const std::string noise = test::noise(1 << 20);
    dir.write("noise.txt", noise);
    const FileForReading file = openForReading(dir.file("noise.txt"));
    ByteBuffer buffer;
    const Deflated deflated = deflateInPieces(file.fd.get(), noise.size(), buffer, 0);
    EXPECT_EQ(deflated.error, 0);
    EXPECT_FALSE(deflated.length);
}

// Words drawn from a small vocabulary: text that packs well and repeats across every cut.
std::string wordsText(size_t length) {
    static const char* const words[] = {"ledger ", "invoice ", "total ", "march\n", "paid ", "due ", "account "};
    std::string text;
    uint32_t state = 7;
    while (text.size() < length) {
        state = state * 1664525u + 1013904223u;
        text += words[(state >> 16) % 7];
    }
    text.resize(length);
    return text;
}

size_t serialDeflatedSize(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<const Bytef*>(text.data());
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    const size_t size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

TEST(BigFile, PiecesDeflatedSideBySideAreOneStreamThatPacksLikeASerialOneWhateverTheThreads) {
    test::TempDir dir;
    // Past two windows of two threads' pieces, ending mid-piece.
    const std::string text = wordsText((size_t{9} << 20) + 123);
    dir.write("journal.txt", text);
    const FileForReading file = openForReading(dir.file("journal.txt"));
    std::vector<unsigned char> first;
    for (const unsigned threads : {1u, 2u, 3u}) {
        SCOPED_TRACE(threads);
        const size_t at = entryDataOffset("journal.txt");
        std::optional<ByteBuffer> buffer = bigArchiveBuffer("journal.txt", text.size());
        ASSERT_TRUE(buffer);
        const Deflated deflated = deflateInPieces(file.fd.get(), text.size(), *buffer, at, threads);
        ASSERT_EQ(deflated.error, 0);
        ASSERT_TRUE(deflated.length);
        EXPECT_EQ(deflated.crc, crc32Of({reinterpret_cast<const unsigned char*>(text.data()), text.size()}));
        const std::vector<unsigned char> bytes(buffer->begin() + static_cast<ptrdiff_t>(at),
                                               buffer->begin() + static_cast<ptrdiff_t>(at + *deflated.length));
        if (first.empty()) first = bytes;
        EXPECT_EQ(bytes, first) << "the cuts depend on the threads";
        EXPECT_LE(bytes.size(), serialDeflatedSize(text) * 101 / 100);

        const BigArchive archive = archiveBigFile(
            {"journal.txt", file.info.st_mtime, deflated.crc, text.size(), deflated.length, -1}, std::move(*buffer));
        ASSERT_TRUE(archive.bytes);
        const UnzippedEntry entry = unzipEntry(*archive.bytes, "journal.txt");
        ASSERT_EQ(entry.result, UnzipResult::Done);
        EXPECT_TRUE(std::equal(entry.bytes.begin(), entry.bytes.end(), text.begin(), text.end(),
                               [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }));
    }
}

}  // namespace
}  // namespace arkelon
