// search.ini records: the text the window writes, what it reads back, and the records other
// installations write.
#include "core/ops/saved_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// The fixed day handed to applySavedSearch as today, so no result depends on the clock; it is also
// the dated record's "to" date.
const SearchDate kNow{2026, 12, 17};

// Criteria with every filter switched on; kDatedRecord is the exact text appendSavedSearch writes
// for them, as the first test checks byte for byte.
SearchCriteria dated() {
    SearchCriteria c;
    c.startFolder = "/home/ann/Pictures";
    c.excludedFolders = {"/home/ann/Pictures/old", "/home/ann/Pictures/tmp"};
    c.fileTypes = "jpg,gif";
    c.dateFilter = true;
    c.from = {2007, 3, 5};
    c.to = {2026, 12, 17};
    c.keepCurrent = true;
    c.sizeFilter = true;
    c.sizeKb = 1000;
    c.nameFilter = true;
    c.nameText = "holiday";
    return c;
}

// Exactly as a record is laid out, line by line.
constexpr const char* kDatedRecord =
    "Dirs:/home/ann/Pictures\n"
    "Dire:/home/ann/Pictures/old;/home/ann/Pictures/tmp;\n"
    "Fmon:03\nFdat:05\nFyer:2007\nTmon:12\nTdat:17\nTyer:2026\nKcur:Yes\n"
    "Size:at least 1000\nName:holiday\nFilt:jpg,gif\nFast:Normal\n";
// The record appended for criteria with only a start folder, "all extensions" and fast set: every
// value empty, and no "Kcur:" line at all, yet reading it back gives kcur "No" and a rewrite
// writes "Kcur:No".
constexpr const char* kUndatedRecord =
    "Dirs:/data\nDire:\nFmon:\nFdat:\nFyer:\nTmon:\nTdat:\nTyer:\nSize:\nName:\nFilt:all extensions\nFast:Fast\n";

// Each test gets a fresh temporary folder; ini is only a path there, and no file exists until a
// test writes or appends one.
class SavedSearchTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string ini = dir.file("search.ini");
};

// Appends add to the end of the file in call order, the first one creating it; the file read back
// is both records' texts joined, nothing between them.
TEST_F(SavedSearchTest, AppendedRecordsAreTheLinesOfTheFormatAndReadBack) {
    SearchCriteria undated;
    undated.startFolder = "/data";
    undated.fileTypes = "all extensions";
    undated.fast = true;
    ASSERT_EQ(appendSavedSearch(ini, dated()), 0);
    ASSERT_EQ(appendSavedSearch(ini, undated), 0);
    EXPECT_EQ(dir.read("search.ini"), std::string(kDatedRecord) + kUndatedRecord);

    const std::vector<SavedSearch> records = readSavedSearches(ini);
    ASSERT_EQ(records.size(), 2u);
    // fromText joins Fmon, Fdat and Fyer as month-day-year: "03", "05", "2007" give "03-05-2007".
    EXPECT_EQ(fromText(records[0]), "03-05-2007");
    EXPECT_EQ(toText(records[0]), "12-17-2026");
    EXPECT_EQ(records[0].kcur, "Yes");
    EXPECT_EQ(records[0].size, "at least 1000");
    // The record without a "Kcur:" line does not take the one before's.
    EXPECT_EQ(records[1].kcur, "No");
    // A record whose date fields are empty gives an empty text, not a default date.
    EXPECT_EQ(fromText(records[1]), "");

    SearchCriteria applied;
    applySavedSearch(applied, records[0], kNow);
    SearchCriteria expected = dated();
    expected.loaded = true;
    EXPECT_EQ(applied.startFolder, expected.startFolder);
    EXPECT_EQ(applied.excludedFolders, expected.excludedFolders);
    EXPECT_EQ(applied.from, expected.from);
    // The record's "to" date and kNow are the same day here, so this holds whichever of the two
    // applySavedSearch takes.
    EXPECT_EQ(applied.to, kNow);
    EXPECT_TRUE(applied.dateFilter && applied.keepCurrent && applied.sizeFilter && applied.nameFilter && applied.loaded);
    EXPECT_EQ(applied.sizeKb, 1000);
    EXPECT_EQ(applied.nameText, "holiday");
    EXPECT_EQ(applied.fileTypes, "jpg,gif");
    // "Fast:Normal" loads as fast off; only "Fast:Fast" turns it on.
    EXPECT_FALSE(applied.fast);
}

TEST_F(SavedSearchTest, RecordsWrittenElsewhereReadAndLoad) {
    // From another installation: CR LF, one-digit month and day, a long excluded list, a
    // record without "Kcur:" after one with it, values missing.
    std::string longFolders;
    // Forty names of about forty characters each make a "Dire:" value over 1600 characters, which
    // must be read back whole.
    for (int i = 0; i < 40; ++i) longFolders += "/srv/archive/a-long-folder-name-number-" + std::to_string(i) + ";";
    // The last "Dirs:/unfinished" has no lines after it and is not counted as a record; the second
    // record lacks "Dire:", every date line and "Kcur:".
    dir.write("search.ini",
              "Dirs:C:\\Data\r\nDire:" + longFolders + "\r\nFmon:3\r\nFdat:7\r\nFyer:2007\r\nTmon:4\r\nTdat:1\r\n"
              "Tyer:2008\r\nKcur:Yes\r\nSize:at most 50\r\nName:a\r\nFilt:JPG\r\nFast:Fast\r\n"
              "Dirs:/x\r\nSize:at least garbage\r\nName:twenty-characters-xx\r\nFilt:jp;x\r\nFast:Normal\r\n"
              "Dirs:/unfinished\r\n");
    const std::vector<SavedSearch> records = readSavedSearches(ini);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].dirs, "C:\\Data");
    EXPECT_EQ(records[0].dire, longFolders);
    // One-digit "3" and "7" come out padded: "03-07-2007".
    EXPECT_EQ(fromText(records[0]), "03-07-2007");
    EXPECT_EQ(toText(records[0]), "04-01-2008");
    // Follows a record with "Kcur:Yes", yet reads "No".
    EXPECT_EQ(records[1].kcur, "No");
    EXPECT_EQ(records[1].dire, "");

    SearchCriteria first;
    applySavedSearch(first, records[0], kNow);
    // The trailing ";" adds no empty entry: 40 names give 40 folders.
    EXPECT_EQ(first.excludedFolders.size(), 40u);
    EXPECT_EQ(first.sizeMode, SizeMode::AtMost);
    EXPECT_EQ(first.sizeKb, 50);
    EXPECT_EQ(first.fileTypes, "JPG");
    EXPECT_TRUE(first.fast);

    SearchCriteria second;
    // An empty "Dire:" leaves the folders already in the criteria as they were.
    second.excludedFolders = {"/kept"};
    applySavedSearch(second, records[1], kNow);
    EXPECT_EQ(second.excludedFolders, std::vector<std::string>{"/kept"});
    EXPECT_FALSE(second.dateFilter);
    // "at least garbage" has no number, so the size falls back to kMinSearchKb.
    EXPECT_EQ(second.sizeKb, kMinSearchKb);
    // The 20-character name text is cut to its first 15: "twenty-characte".
    EXPECT_EQ(second.nameText, "twenty-characte");
    // "jp;x" holds ";", which validFileTypes refuses, and loads as "jpg"; the valid "JPG" above
    // keeps its case.
    EXPECT_EQ(second.fileTypes, "jpg");
}

TEST_F(SavedSearchTest, RewriteKeepsEveryKeepLineAndReplacesTheFileWhole) {
    dir.write("search.ini", std::string(kUndatedRecord) + kDatedRecord);
    std::vector<SavedSearch> records = readSavedSearches(ini);
    ASSERT_EQ(records.size(), 2u);
    // Keeping only the undated record rewrites it with an explicit "Kcur:No" line it never had on
    // disk.
    ASSERT_EQ(rewriteSavedSearches(ini, {records[0]}), 0);
    EXPECT_EQ(dir.read("search.ini"),
              "Dirs:/data\nDire:\nFmon:\nFdat:\nFyer:\nTmon:\nTdat:\nTyer:\nKcur:No\nSize:\nName:\n"
              "Filt:all extensions\nFast:Fast\n");
    // An empty list leaves an empty file rather than no file.
    ASSERT_EQ(rewriteSavedSearches(ini, {}), 0);
    EXPECT_EQ(dir.read("search.ini"), "");
    // The rewrite leaves no temporary or backup file beside search.ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // A folder that cannot be written keeps the old file and says why.
    if (::geteuid() != 0) {
        dir.write("search.ini", kDatedRecord);
        // Read and search only: nothing new can be created in the folder, though search.ini itself
        // stays writable.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_NE(rewriteSavedSearches(ini, {}), 0);
        EXPECT_NE(appendSavedSearch(ini, dated()), 0);
        fs::permissions(dir.path(), fs::perms::owner_all);
        // Both failed calls leave the old bytes untouched.
        EXPECT_EQ(dir.read("search.ini"), kDatedRecord);
    }
}

// The file ends in "Fast:Fast" with no newline; the appended record must still start on its own
// line, or the two records would run together and not read back as two.
TEST_F(SavedSearchTest, AppendingAfterALastLineWithoutNewline) {
    dir.write("search.ini", std::string(kUndatedRecord).substr(0, std::string(kUndatedRecord).size() - 1));
    ASSERT_EQ(appendSavedSearch(ini, dated()), 0);
    EXPECT_EQ(readSavedSearches(ini).size(), 2u);
}

// Each case changes one field of otherwise savable criteria; all three get the same message,
// trailing spaces included.
TEST(SavedSearchRefusal, CriteriaThatWouldNotReadBackAreRefused) {
    const std::pair<const char*, std::function<void(SearchCriteria&)>> cases[] = {
        {"line break in the start folder", [](SearchCriteria& c) { c.startFolder = "/a\nFast:Fast"; }},
        {"line break in an excluded folder", [](SearchCriteria& c) { c.excludedFolders = {"/a\rb"}; }},
        {"semicolon in an excluded folder", [](SearchCriteria& c) { c.excludedFolders = {"/a;b"}; }},
    };
    for (const auto& [name, change] : cases) {
        SearchCriteria c = dated();
        change(c);
        EXPECT_EQ(unsavableReason(c),
                  "This search cannot be saved: a folder or the name text holds a line break,     \n"
                  "or an excluded folder holds \";\".     ")
            << name;
    }
    SearchCriteria fine = dated();
    // ";" is refused only in excluded folders, where it separates names; in the start folder it is
    // kept.
    fine.startFolder = "/a;b";
    EXPECT_EQ(unsavableReason(fine), std::nullopt);
}

TEST(SavedSearchDates, MonthLengthsAndLeapYears) {
    EXPECT_EQ(daysInMonth(2, 2024), 29);
    // 2100 is divisible by 100 but not by 400, so not a leap year; 2000 is divisible by 400 and
    // is.
    EXPECT_EQ(daysInMonth(2, 2100), 28);
    EXPECT_EQ(daysInMonth(2, 2000), 29);
    EXPECT_EQ(daysInMonth(4, 2026), 30);
    // A day past the month's end becomes its last day: 31 February 2025 becomes 28.
    EXPECT_EQ(clampedDay({2025, 2, 31}), (SearchDate{2025, 2, 28}));
    for (const char* good : {"jpg,GIF", "jp", "jpeg", "mp3", "7z,c,h", "all extensions"})
        EXPECT_TRUE(validFileTypes(good)) << good;
    // Refused: empty lists or items, spaces, dots, ";" and "*".
    for (const char* bad : {"", "jpg,", ",jpg", "jpg,,gif", "jpg gif", ".jpg", "jpg;gif", "j*g"})
        EXPECT_FALSE(validFileTypes(bad)) << bad;
}

}  // namespace
}  // namespace arkelon
