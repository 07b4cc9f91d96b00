#include "core/pack/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <fstream>

#include "core/common/file_bytes.h"
#include "core/pack/checksum.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

using test::TempDir;

std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

ByteBuffer zipOf(const std::string& name, const std::string& data) {
    return *zipSingleEntry(name, bytesOf(data), crc32Of(bytesOf(data)), 1700000000);
}

// An archive as other zip writers make it: libzip compressing with its own deflate.
void writeLibraryZip(const std::string& path, const std::string& name, const std::string& data, int32_t method) {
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
    at[16] = static_cast<unsigned char>(at[16] ^ 0xFF);
    const auto local = archive.begin() + 14;
    *local = static_cast<unsigned char>(*local ^ 0xFF);
    EXPECT_EQ(unzipEntry(archive, "z.txt").result, UnzipResult::Damaged);
}

TEST(ZipSingleEntry, TimesOutsideTheZipYearsBecomeTheNearestOneItHolds) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::string data = "dated words";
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
