/*
 * Tests the one-entry zip archives that zipSingleEntry makes and that unzipEntry reads back.
 * Archives made here are also written or read by libzip and libarchive, so they must agree with
 * other zip tools. Entries are looked up by name without regard to case. Damaged headers or a
 * wrong CRC give UnzipResult::Damaged. One test starts many fresh processes, each making its first
 * archives on several threads at once. Another checks how modification times outside the zip range
 * are clamped.
 */
#include "core/pack/zip_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "core/common/file_bytes.h"
#include "core/pack/checksum.h"
#include "support/noise.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

using test::TempDir;

// The span points into the string, so the string must outlive it.
std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Uses a fixed modification time and the data's own CRC, so only the name and the data vary.
ByteBuffer zipOf(const std::string& name, const std::string& data) {
    return *zipSingleEntry(name, bytesOf(data), crc32Of(bytesOf(data)), 1700000000);
}

// An archive as other zip writers make it: libzip compressing with its own deflate.
void writeLibraryZip(const std::string& path, const std::string& name, const std::string& data, int32_t method) {
    // Once zip_file_add succeeds the archive owns the source. zip_close writes the file using the
    // method given, at level 6.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    ASSERT_GE(index, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 6);
    ASSERT_EQ(zip_close(archive), 0);
}

struct LookupCase {
    std::string entryName;
    std::string askedFor;
    bool found;
};

class EntryLookupTest : public ::testing::TestWithParam<LookupCase> {};

// Differences of case alone still find the entry; a different name gives any result but Done.
TEST_P(EntryLookupTest, FindsTheEntryRegardlessOfCase) {
    const LookupCase& c = GetParam();
    const std::string data(20000, 'q');

    const auto archive = zipOf(c.entryName, data);
    const UnzippedEntry entry = unzipEntry(archive, c.askedFor);

    EXPECT_EQ(entry.result == UnzipResult::Done, c.found);
    if (c.found) {
        EXPECT_EQ(std::string(entry.bytes.begin(), entry.bytes.end()), data);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, EntryLookupTest,
                         ::testing::Values(LookupCase{"Notes.TXT", "Notes.TXT", true},
                                           LookupCase{"Notes.TXT", "notes.txt", true},
                                           LookupCase{"notes.txt", "NOTES.TXT", true},
                                           LookupCase{"Résumé.txt", "Résumé.txt", true},
                                           LookupCase{"notes.txt", "other.txt", false}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

// The archive is read back from a file written by libzip, and the name is asked for in a different
// case.
TEST(UnzipEntry, ReadsArchivesOfOtherWritersStoredOrDeflated) {
    TempDir dir;
    std::string data;
    for (int i = 0; i < 5000; ++i) data += "row " + std::to_string(i) + "\n";
    for (const int32_t method : {ZIP_CM_DEFLATE, ZIP_CM_STORE}) {
        writeLibraryZip(dir.file("in.zip"), "Report.txt", data, method);
        const std::string archive = dir.read("in.zip");
        const UnzippedEntry entry = unzipEntry(bytesOf(archive), "report.TXT");
        ASSERT_EQ(entry.result, UnzipResult::Done) << method;
        EXPECT_EQ(std::string(entry.bytes.begin(), entry.bytes.end()), data);
    }
}

// A local header signature followed by junk must give Damaged, not a crash or partial data.
TEST(UnzipEntry, FailsOnABrokenArchive) {
    EXPECT_EQ(unzipEntry(bytesOf("PK\x03\x04 not really"), "a.txt").result, UnzipResult::Damaged);
}

TEST(ExtractZipEntry, RefusesDataThatFailsItsCrc) {
    TempDir dir;
    std::string data(50000, 'z');
    auto archive = zipOf("z.txt", data);
    // Flip the stored CRC in the central directory entry.
    const std::string central = "PK\x01\x02";
    auto at = std::search(archive.begin(), archive.end(), central.begin(), central.end());
    ASSERT_NE(at, archive.end());
    // The CRC field starts 16 bytes into a central directory header; its first byte is flipped.
    at[16] = static_cast<unsigned char>(at[16] ^ 0xFF);
    // The local header starts the archive, and its CRC field starts at byte 14. Both copies are
    // flipped so that neither matches the data.
    const auto local = archive.begin() + 14;
    *local = static_cast<unsigned char>(*local ^ 0xFF);
    EXPECT_EQ(unzipEntry(archive, "z.txt").result, UnzipResult::Damaged);
}

// The bytes of an archive's first entry as libarchive, another zip reader, reads them; it warns
// of names it cannot show in the C locale, which does not matter here.
std::string readByAnotherReader(const ByteBuffer& zip) {
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    std::string read;
    archive_entry* entry = nullptr;
    if (archive_read_open_memory(reader, zip.data(), zip.size()) == ARCHIVE_OK &&
        archive_read_next_header(reader, &entry) >= ARCHIVE_WARN) {
        char piece[8192];
        // Reads 8 KiB at a time until the end or an error. A failed read leaves the string short,
        // so the comparison fails.
        for (la_ssize_t got; (got = archive_read_data(reader, piece, sizeof piece)) > 0;)
            read.append(piece, static_cast<size_t>(got));
    }
    archive_read_free(reader);
    return read;
}

// The data is deflated where it stays in the archive, after a header whose length depends on
// the name: whatever the name, the entry must sit exactly where its header says.
TEST(ZipSingleEntry, DataPackedInPlaceSitsWhereTheHeaderSaysWhateverTheName) {
    // The names vary the header length, from one byte to more than 200 with multibyte text. The
    // data covers the empty case, text that packs well, and noise that does not shrink.
    const std::string names[] = {"a", "Résumé final – 2024.txt", std::string(200, 'n') + ".log", "日本語の名前.csv"};
    const std::string datas[] = {"", std::string(100000, 'x') + "end", test::noise(300000)};
    for (const std::string& name : names) {
        for (const std::string& data : datas) {
            SCOPED_TRACE(name + " / " + std::to_string(data.size()));
            const std::optional<ByteBuffer> zip = zipSingleEntry(name, bytesOf(data), crc32Of(bytesOf(data)), 1700000000);
            ASSERT_TRUE(zip);
            // The data is checked by both an outside reader and unzipEntry.
            EXPECT_TRUE(readByAnotherReader(*zip) == data) << "the entry's bytes differ";
            const UnzippedEntry entry = unzipEntry(*zip, name);
            ASSERT_EQ(entry.result, UnzipResult::Done);
            EXPECT_EQ(entry.bytes.size(), data.size());
        }
    }
}

// A fresh process whose first archives are made on several threads at once, as the first files
// of an add are: every one of them must be made, in every process.
TEST(ZipSingleEntry, ThreadsThatMakeAProcesssFirstArchivesAtOnceAllSucceed) {
    // Each of the 150 children is a fresh process, so each one runs the first calls of
    // zipSingleEntry again.
    constexpr int kProcesses = 150;
    constexpr int kThreads = 8;
    const std::string data(5000, 'a');
    int failed = 0;
    for (int run = 0; run < kProcesses; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::atomic<int> waiting{kThreads};
            std::atomic<int> made{0};
            std::vector<std::thread> threads;
            for (int i = 0; i < kThreads; ++i)
                threads.emplace_back([&] {
                    // Each thread counts itself in and spins until all eight have arrived, so
                    // their calls start together.
                    for (--waiting; waiting > 0;) {
                    }
                    if (zipSingleEntry("a.txt", bytesOf(data), crc32Of(bytesOf(data)), 1700000000)) ++made;
                });
            for (std::thread& thread : threads) thread.join();
            ::_exit(made == kThreads ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that crashed or exited with a nonzero status counts as a failure.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    EXPECT_EQ(failed, 0) << "processes where an archive could not be made";
}

TEST(ZipSingleEntry, TimesOutsideTheZipYearsBecomeTheNearestOneItHolds) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::string data = "dated words";
    // Times before the first zip time become the first, and times after the last become the last.
    // The last is an even second because zip times have two-second steps.
    const std::pair<time_t, time_t> cases[] = {
        {1700000000, 1700000000},
        {315532800, 315532800},    // 1980-01-01 00:00:00, the first
        {-1000000000, 315532800},  // 1938
        {0, 315532800},
        {4354819198, 4354819198},  // 2107-12-31 23:59:58, the last
        {5000000000, 4354819198},  // 2128
        {253402300799, 4354819198},
    };
    for (const auto& [modified, stored] : cases) {
        const auto archive = zipSingleEntry("a.txt", bytesOf(data), crc32Of(bytesOf(data)), modified);
        ASSERT_TRUE(archive);
        zip_error_t error;
        zip_error_init(&error);
        // A freep of 0 leaves the archive's buffer to its owner; zip_discard frees the reader and
        // the source.
        zip_source_t* source = zip_source_buffer_create(archive->data(), archive->size(), 0, &error);
        zip_t* reader = zip_open_from_source(source, ZIP_RDONLY, &error);
        ASSERT_NE(reader, nullptr);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(reader, 0, 0, &st), 0);
        EXPECT_EQ(st.mtime, stored) << modified;
        zip_discard(reader);
        zip_error_fini(&error);
    }
}

}  // namespace
}  // namespace arkelon
