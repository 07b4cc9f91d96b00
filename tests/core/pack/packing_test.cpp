/*
 * Tests the path from a file on disk to a vault item and back. packFileOrReason and
 * packFileSilently either zip a file into a single entry or keep its bytes as they are, using the
 * extension as the type, or they refuse it with a padded message. The row each item gets carries a
 * CRC checksum text and the original size. writeItemToFile reads a stored row and either unpacks
 * it or copies the stored content, depending on the target name. It must replace the target only
 * when the whole write succeeds. WriteItemTest packs real files into an empty vault so that
 * packing and writing back are checked together.
 */
#include "core/ops/item_write.h"
#include "core/pack/packing.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/common/path_rules.h"
#include "core/pack/checksum.h"
#include "core/ports/reason_text.h"
#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "core/store/statement.h"
#include "support/scripted_progress.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using test::ScriptedProgress;
using test::TempDir;

// Truncates on open, so an existing file is replaced. The refusal lambdas use it because they get
// only a path, not a TempDir.
void writeFileAt(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string asText(std::span<const unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

// The names and data of every entry, read through libzip's own checked path.
std::vector<std::pair<std::string, std::string>> zipEntries(std::span<const unsigned char> archiveBytes) {
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, and zip_fclose reports a
    // CRC mismatch once the data has been read. If the open fails, the source is freed here and
    // the list comes back empty, so callers fail on their entry count. A freep of 0 keeps libzip
    // from freeing the caller's bytes.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    std::vector<std::pair<std::string, std::string>> entries;
    if (!archive) {
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t got = zip_fread(file, data.data(), st.size);
        EXPECT_EQ(zip_fclose(file), 0) << "entry data fails its CRC check";
        EXPECT_EQ(got, static_cast<zip_int64_t>(st.size));
        entries.emplace_back(st.name, data);
    }
    zip_discard(archive);
    return entries;
}

// Numbered report lines repeat heavily, so deflate shrinks them well; the last line is cut so the
// length is exact.
std::string textLike(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "Line " + std::to_string(line) + " of the quarterly report, with figures " + std::to_string(line * 37) + "\n";
    text.resize(size);
    return text;
}

// A fixed seed gives the same bytes on every run. Each char keeps only the low byte of a 32-bit
// draw, and the result hardly compresses.
std::string randomBytes(size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// storedType is the type expected when the file is kept unzipped; zipped files must get the type
// zip.
struct PackCase {
    std::string fileName;
    std::vector<std::string> userFilters;
    bool zipped;
    std::string storedType;
};

class PackFileTest : public ::testing::TestWithParam<PackCase> {};

// Whatever the form, regsize is the file's size and checksum is the text of its CRC. A zipped item
// holds exactly one entry, named by the short name.
TEST_P(PackFileTest, ZipsOrStoresByTheShortName) {
    const PackCase& c = GetParam();
    TempDir dir;
    const std::string bytes = "Content of " + c.fileName + "\n";
    dir.write(c.fileName, bytes);

    const auto packed = packFileSilently(dir.file(c.fileName), c.userFilters);

    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->regsize, static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(packed->checksum, checksumText(fileChecksum(dir.file(c.fileName))));
    if (c.zipped) {
        EXPECT_EQ(packed->type, "zip");
        const auto entries = zipEntries(packed->content);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].first, c.fileName);
        EXPECT_EQ(entries[0].second, bytes);
    } else {
        EXPECT_EQ(packed->type, c.storedType);
        EXPECT_EQ(asText(packed->content), bytes);
    }
}

// backup.zip is kept as it is with the type zip, the same type a zipped file gets. The user filter
// turns Notes.TXT from zipped to stored.
INSTANTIATE_TEST_SUITE_P(
    Names, PackFileTest,
    ::testing::Values(PackCase{"photo.JPG", {}, false, "JPG"}, PackCase{"notes.txt", {}, true, ""},
                      PackCase{"README", {}, true, ""}, PackCase{"backup.zip", {}, false, "zip"},
                      PackCase{"data.gzip", {}, true, ""}, PackCase{"x", {}, true, ""},
                      PackCase{".gz", {}, false, "gz"}, PackCase{"song.mp", {}, true, ""},
                      PackCase{"Notes.TXT", {"txt"}, false, "TXT"}, PackCase{"Notes.TXT", {"doc"}, true, ""}),
    [](const auto& p) {
        // Test names allow only letters, digits and underscores, so every other character becomes
        // an underscore and "n" guarantees a letter first. For example, Notes.TXT with the txt
        // filter becomes nNotes_TXT_with_txt.
        std::string name = p.param.fileName + (p.param.userFilters.empty() ? "" : "_with_" + p.param.userFilters[0]);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return "n" + name;
    });

// Both the 3 MiB text and the noise are compressible by name, so both must unzip to exactly their
// original bytes.
TEST(PackFile, BigContentRoundTripsThroughEveryForm) {
    TempDir dir;
    for (const auto& [name, bytes] : {std::pair{"text.txt", textLike(3 << 20)}, std::pair{"noise.dat", randomBytes(3 << 20)}}) {
        dir.write(name, bytes);
        const auto packed = packFileSilently(dir.file(name), {});
        ASSERT_TRUE(packed) << name;
        const auto entries = zipEntries(packed->content);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].second == bytes) << name;
    }
}

// Text must pack to under a quarter of its size. Noise may grow only by the zip headers, fewer
// than 200 bytes, so data that does not shrink cannot be kept deflated.
TEST(PackFile, TextShrinksAndNoiseGrowsOnlyByTheHeaders) {
    TempDir dir;
    dir.write("text.txt", textLike(1 << 20));
    dir.write("noise.dat", randomBytes(1 << 20));
    EXPECT_LT(packFileSilently(dir.file("text.txt"), {})->content.size(), (1u << 20) / 4);
    EXPECT_LT(packFileSilently(dir.file("noise.dat"), {})->content.size(), (1u << 20) + 200);
}

// The status line shows the short name while work is under way and is cleared afterwards. At least
// one repaint happens, and the wait cursor is off at the end.
TEST(PackFile, ShowsTheWorkInTheStatusLine) {
    TempDir dir;
    dir.write("notes.txt", "hello");
    ScriptedProgress progress;
    ASSERT_TRUE(packFileOrReason(dir.file("notes.txt"), {}, &progress).packed);
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Compressing notes.txt", ""}));
    EXPECT_GE(progress.repaints, 1);
    EXPECT_FALSE(progress.waitCursor);
}

struct RefusalCase {
    std::string label;
    std::string fileName;
    // Prepares the file in the folder.
    void (*prepare)(const std::string& path);
    std::string message;
};

class PackRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// paddedText gives the exact message the user would see. The silent variant must refuse the same
// files.
TEST_P(PackRefusalTest, RefusesWithAClearMessage) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.fileName);
    c.prepare(path);

    const PackResult result = packFileOrReason(path, {}, nullptr);

    EXPECT_FALSE(result.packed);
    EXPECT_EQ(paddedText(result.refusal), c.message);
    EXPECT_FALSE(packFileSilently(path, {})) << "the silent variant fails alike";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PackRefusalTest,
    ::testing::Values(
        RefusalCase{"Empty", "empty.txt", [](const std::string& p) { writeFileAt(p, ""); },
                    "File is empty: empty.txt.     "},
        RefusalCase{"Missing", "gone.txt", [](const std::string&) {},
                    "Unable to read file: gone.txt.     \nError: No such file or directory"},
        RefusalCase{"Oversized", "huge.txt",
                    [](const std::string& p) {
                        // Extending an empty file to 2^31 bytes writes no data, yet the file is
                        // over the limit of 1000000000 bytes.
                        writeFileAt(p, "");
                        ASSERT_EQ(::truncate(p.c_str(), int64_t{1} << 31), 0);
                    },
                    "File is too large: huge.txt.     \nA vault item holds at most 1000000000 bytes.     "},
        RefusalCase{"NameNotUtf8", "bad\xff.txt", [](const std::string& p) { writeFileAt(p, "some text"); },
                    "Unable to add: bad\xff.txt.     \nIts name is not valid UTF-8 text; rename the file first.     "}),
    [](const auto& p) { return p.param.label; });

TEST(PackFile, SilentVariantShowsNothing) {
    TempDir dir;
    dir.write("notes.txt", "hello");
    EXPECT_EQ(packFileSilently(dir.file("notes.txt"), {})->type, "zip");
}

// The empty string counts as valid text; each malformed byte sequence must be refused.
TEST(ValidUtf8, AcceptsWellFormedTextOnly) {
    for (const char* good : {"", "plain.txt", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "a\nb"})
        EXPECT_TRUE(isValidUtf8(good)) << good;
    for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "caf\xe9"})
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
}

// Only the last path component is searched for a dot, with either slash as the separator, so a dot
// in a folder name yields an empty type.
TEST(StoredType, TakesTheTextAfterTheLastDotOfTheName) {
    EXPECT_EQ(storedType("/home/ann/photo.JPG"), "JPG");
    EXPECT_EQ(storedType("/home/ann/archive.tar.gz"), "gz");
    EXPECT_EQ(storedType("/home/ann.d/README"), "");
    EXPECT_EQ(storedType("C:\\Docs.old\\README"), "");
    EXPECT_EQ(shortName("C:\\Docs\\Notes.TXT"), "Notes.TXT");
}

// A file that cannot be read, whether missing or a folder, gets a crc of 0, so its text is "0".
// The two-argument form prints the CRC in unsigned decimal, up to 4294967295.
TEST(Checksum, MatchesTheZipCrcAndMarksFailuresWithZero) {
    TempDir dir;
    dir.write("abc.txt", "abc");
    const FileCrc abc = fileChecksum(dir.file("abc.txt"));
    EXPECT_EQ(abc.error, 0);
    EXPECT_EQ(checksumText(abc), "891568578");

    const FileCrc missing = fileChecksum(dir.file("missing.txt"));
    EXPECT_NE(missing.error, 0);
    EXPECT_EQ(missing.crc, 0u);
    EXPECT_EQ(checksumText(missing), "0");

    EXPECT_EQ(checksumText(fileChecksum(dir.path())), "0") << "a folder cannot be read";
    EXPECT_EQ(checksumText(0, 0), "0");
    EXPECT_EQ(checksumText(0, 0xFFFFFFFFu), "4294967295");
}

// Mode 0 blocks reading for everyone but root, so the test cannot run as root.
TEST(Checksum, UnreadableFileGivesZero) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
    TempDir dir;
    dir.write("locked.txt", "abc");
    ::chmod(dir.file("locked.txt").c_str(), 0);
    EXPECT_EQ(checksumText(fileChecksum(dir.file("locked.txt"))), "0");
}

// A vault holding items packed from real files, written back with the one unpack rule.
class WriteItemTest : public ::testing::Test {
protected:
    // The vault file lives in targets, which is why every listing of targets includes items.ddb.
    void SetUp() override {
        test::writeEmptyVault(vaultPath);
        ASSERT_TRUE(vault.open(vaultPath));
    }

    // The row is keyed by the full source path with revision 0, which is the key the write-back
    // tests pass. size is the length of the packed content, not the file's size.
    void store(const std::string& fileName, const std::string& bytes) {
        const std::string source = sources.file(fileName);
        sources.write(fileName, bytes);
        const auto packed = packFileSilently(source, {});
        ASSERT_TRUE(packed);
        Statement insert(vault.get(),
                         "insert into vault (name, type, size, content, revision, checksum, regsize, shortname)"
                         " values (?,?,?,?,?,?,?,?)");
        insert.bind(source).bind(packed->type).bind(static_cast<int64_t>(packed->content.size()));
        insert.bindBlob(packed->content).bind(0).bind(packed->checksum).bind(packed->regsize).bind(shortNameColumn(source));
        ASSERT_TRUE(insert.execute());
    }

    // Sorted, so the comparison does not depend on the order in which the folder is listed.
    static std::vector<std::string> namesIn(const TempDir& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Returns an empty vector when there is no row for that name.
    std::vector<unsigned char> storedContent(const std::string& fileName) {
        Statement select(vault.get(), "select content from vault where name=?");
        select.bind(sources.file(fileName));
        if (!select.nextRow(1)) return {};
        const auto blob = select.blob(0);
        return {blob.begin(), blob.end()};
    }

    TempDir sources;
    TempDir targets;
    // Members are built in declaration order, so targets must stay above vaultPath, which asks it
    // for a path.
    std::string vaultPath = targets.file("items.ddb");
    Connection vault;
    ScriptedProgress progress;
};

struct WriteBackCase {
    std::string fileName;
    std::string targetName;
    // When false, the written file must equal the stored blob byte for byte.
    bool unpacked;  // else the stored content is copied as it is
};

class WriteBackTest : public WriteItemTest, public ::testing::WithParamInterface<WriteBackCase> {};

// A target name ending in zip, in any case, gets the stored bytes copied as they are. Any other
// name unpacks the item when it was zipped.
TEST_P(WriteBackTest, UnpacksUnlessTheTargetNameEndsInZip) {
    const WriteBackCase& c = GetParam();
    const std::string bytes = textLike(100000);
    store(c.fileName, bytes);

    ASSERT_TRUE(writeItemToFile(vault.get(), {sources.file(c.fileName), 0}, targets.file(c.targetName), progress));

    const std::string written = targets.read(c.targetName);
    if (c.unpacked)
        EXPECT_TRUE(written == bytes);
    else
        EXPECT_EQ(written, asText(storedContent(c.fileName)));
}

// photo.JPG and backup.zip were stored unzipped, so copying their content gives back the original.
// notes.ZIP gets the zipped container, not the text.
INSTANTIATE_TEST_SUITE_P(Targets, WriteBackTest,
                         ::testing::Values(WriteBackCase{"README", "README", true},
                                           WriteBackCase{"data.gzip", "data.gzip", true},
                                           WriteBackCase{"backup.zip", "backup.zip", false},
                                           WriteBackCase{"photo.JPG", "photo.JPG", false},
                                           WriteBackCase{"notes.txt", "copy of notes.txt", true},
                                           WriteBackCase{"notes.txt", "notes.ZIP", false}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

// The old target is read-only and is still replaced.
TEST_F(WriteItemTest, ReplacesAReadOnlyTargetAndShowsTheExtraction) {
    store("notes.txt", "fresh words");
    targets.write("notes.txt", "old words");
    ::chmod(targets.file("notes.txt").c_str(), 0444);

    ASSERT_TRUE(writeItemToFile(vault.get(), {sources.file("notes.txt"), 0}, targets.file("notes.txt"), progress));

    EXPECT_EQ(targets.read("notes.txt"), "fresh words");
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Extracting notes.txt", ""}));
    // The mode any new file gets, not the temporary file's owner-only one.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(targets.file("notes.txt").c_str(), &info), 0);
    // The written file gets the mode any new file gets, 0666 minus the umask; with umask 022 that
    // is 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    // Only items.ddb and the target remain, so no temporary file is left behind.
    EXPECT_EQ(namesIn(targets), (std::vector<std::string>{"items.ddb", "notes.txt"}));
}

// A file size limit stands in for a full disk: a write past it fails with EFBIG, for root
// too, and leaves the disk as it was before.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. SIGXFSZ is ignored so that a write past the limit fails with
    // EFBIG instead of killing the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores the limit and the signal handler that were in place before.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, signal_);
    }
    // Copying is not allowed, since a copy would restore the saved state a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t signal_ = SIG_DFL;
};

// The limit is lifted when the block ends, before the checks read files. Both the unpacking write
// and the copying write into new folders must fail with EFBIG's message. The old notes.txt must
// survive, and no folder or temporary file may be left behind.
TEST_F(WriteItemTest, AWriteThatRunsOutOfRoomKeepsTheOldFileAndLeavesNothingBehind) {
    store("notes.txt", textLike(100000));
    store("photo.jpg", textLike(100000));
    targets.write("notes.txt", "old words");
    ItemWrite unpacked;
    ItemWrite copied;
    {
        const FileSizeLimit full(4096);
        unpacked = writeItemToFile(vault.get(), {sources.file("notes.txt"), 0}, targets.file("notes.txt"), progress);
        copied = writeItemToFile(vault.get(), {sources.file("photo.jpg"), 0}, targets.file("new/deeper/photo.jpg"),
                                 progress, MissingFolders::Create);
    }
    EXPECT_FALSE(unpacked);
    EXPECT_EQ(unpacked.reason, "Error: File too large");
    EXPECT_FALSE(copied);
    EXPECT_EQ(copied.reason, "Error: File too large");
    EXPECT_EQ(targets.read("notes.txt"), "old words");
    EXPECT_EQ(namesIn(targets), (std::vector<std::string>{"items.ddb", "notes.txt"}));
}

// Revision 3 was never stored, so the lookup finds nothing and keep.txt must not be touched.
TEST_F(WriteItemTest, FailsForAMissingItemAndLeavesTheTargetAlone) {
    targets.write("keep.txt", "kept");
    EXPECT_FALSE(writeItemToFile(vault.get(), {sources.file("keep.txt"), 3}, targets.file("keep.txt"), progress));
    EXPECT_EQ(targets.read("keep.txt"), "kept");
}

// The content blob is overwritten with 200 bytes that are not a zip archive, so the item unzips to
// an error instead of to text.
TEST_F(WriteItemTest, FailsWhenTheContainerIsDamaged) {
    store("notes.txt", textLike(5000));
    Statement damage(vault.get(), "update vault set content=? where name=?");
    const std::vector<unsigned char> junk(200, 0x5A);
    damage.bindBlob(junk).bind(sources.file("notes.txt"));
    ASSERT_TRUE(damage.execute());

    const ItemWrite write =
        writeItemToFile(vault.get(), {sources.file("notes.txt"), 0}, targets.file("notes.txt"), progress);
    EXPECT_FALSE(write);
    EXPECT_EQ(write.reason, "Error: The item's content is damaged");
}

}  // namespace
}  // namespace arkelon
