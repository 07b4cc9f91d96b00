// Big files read in pieces: the archive is made only of the bytes first checksummed.
#include "core/pack/big_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "core/common/file_bytes.h"
#include "core/pack/checksum.h"
#include "core/pack/zip_archive.h"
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
        const Deflated deflated = c.deflate ? deflateInPieces(file.fd.get(), claimed) : Deflated{};
        if (c.deflate) {
            EXPECT_EQ(deflated.error, c.error);
            if (c.error != 0) continue;
            ASSERT_TRUE(deflated.bytes);
            EXPECT_EQ(deflated.crc, first.crc);
        }
        const BigArchive archive =
            archiveBigFile({"ledger.txt", file.info.st_mtime, first.crc + c.crcDelta, claimed,
                            deflated.bytes ? &*deflated.bytes : nullptr, file.fd.get()});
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
    std::string noise(1 << 20, '\0');
    uint32_t state = 1;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    dir.write("noise.txt", noise);
    const FileForReading file = openForReading(dir.file("noise.txt"));
    const Deflated deflated = deflateInPieces(file.fd.get(), noise.size());
    EXPECT_EQ(deflated.error, 0);
    EXPECT_FALSE(deflated.bytes);
}

}  // namespace
}  // namespace arkelon
