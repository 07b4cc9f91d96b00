// The search for files to load, on real folder trees, beside find with the same predicates.
#include "core/ops/file_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Noon, so that no time zone moves it to another day.
void setModified(const std::string& path, int year, int month, int day) {
    // tm_isdst of -1 lets mktime choose daylight time. AT_SYMLINK_NOFOLLOW stamps a link itself
    // rather than its target. Access and modification times are both set.
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 12;
    when.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class FileSearchTest : public ::testing::Test {
protected:
    // Sizes sit around the 1 KB limits: 1023, 1024 and 2048 bytes. All files date from 15 March
    // 2007 except d.gif (the 16th) and b.png (the 2024 leap day). fx/old and fx/Old differ only in
    // letter case.
    FileSearchTest() {
        for (const char* folder : {"t/a/deep", "t/b", "t/fx/old", "t/fx/Old", "t/fx/older"})
            fs::create_directories(dir.file(folder));
        const std::pair<const char*, size_t> files[] = {
            {"t/own.jpg", 10},        {"t/a/x.JPG", 1023},     {"t/a/notajpg", 1024}, {"t/a/photo.jpeg", 2048},
            {"t/a/x,gi", 5},          {"t/a/deep/d.gif", 4096}, {"t/b/b.png", 1},      {"t/fx/old/o.jpg", 3000},
            {"t/fx/Old/O.jpg", 3000}, {"t/fx/older/y.jpg", 70},
        };
        for (const auto& [name, size] : files) {
            dir.write(name, std::string(size, 'x'));
            setModified(dir.file(name), 2007, 3, 15);
        }
        setModified(dir.file("t/a/deep/d.gif"), 2007, 3, 16);
        setModified(dir.file("t/b/b.png"), 2024, 2, 29);
        // Nothing here is a regular file, and the links would loop or leave the tree.
        ::mkfifo(dir.file("t/a/pipe.jpg").c_str(), 0600);
        fs::create_symlink(dir.file("t/own.jpg"), dir.file("t/a/link.jpg"));
        fs::create_directory_symlink(dir.file("t"), dir.file("t/a/loop"));
        fs::create_directory_symlink(dir.file("t/fx"), dir.file("t/b/up"));
    }

    // Searches t up to the end of 2026.
    SearchCriteria criteria(const std::string& types = "all extensions") const {
        SearchCriteria c;
        c.startFolder = dir.file("t");
        c.fileTypes = types;
        c.to = {2026, 12, 31};
        return c;
    }
    std::string t(const std::string& relative) const { return dir.file("t/" + relative); }

    // The names find gives for the same predicates, sorted.
    std::set<std::string> findNames(const std::string& predicates) const {
        // TZ=UTC and -type f keep find to regular files; by default find does not follow symlinks
        // into the loops. Error messages are dropped.
        const std::string command = "TZ=UTC find '" + dir.file("t") + "' -type f " + predicates + " 2>/dev/null";
        std::set<std::string> names;
        FILE* pipe = ::popen(command.c_str(), "r");
        char line[4096];
        while (pipe && std::fgets(line, sizeof line, pipe)) {
            std::string name(line);
            // Drops the newline fgets keeps.
            name.pop_back();
            names.insert(name);
        }
        if (pipe) ::pclose(pipe);
        return names;
    }

    static std::set<std::string> sorted(const std::vector<std::string>& files) { return {files.begin(), files.end()}; }

    test::TempDir dir;
};

// Each case changes the criteria and gives the find predicates that must select the same set.
TEST_F(FileSearchTest, MatchesWhatFindMatchesWithTheSamePredicates) {
    struct Case {
        const char* name;
        std::function<void(SearchCriteria&)> set;
        std::string find;
    };
    const Case cases[] = {
        {"every regular file", [](SearchCriteria&) {}, ""},
        {"jpg in any case, photo.jpeg not", [](SearchCriteria& c) { c.fileTypes = "jpg"; }, "-iname '*jpg'"},
        // A substring of the types text is no type: x,gi must not pass for "jpg,gif".
        {"two types", [](SearchCriteria& c) { c.fileTypes = "jpg,gif"; }, "\\( -iname '*jpg' -o -iname '*gif' \\)"},
        {"own list in capitals", [](SearchCriteria& c) { c.fileTypes = "JPG"; }, "-iname '*jpg'"},
        // Other lengths are whole extensions: "peg" ends photo.jpeg, but "pe" and "e" are no extension of it.
        {"longer and shorter types", [](SearchCriteria& c) { c.fileTypes = "jpeg,gi,e,png"; },
         "\\( -iname '*.jpeg' -o -iname '*.gi' -o -iname '*.e' -o -iname '*png' \\)"},
        {"at least 1 KB",
         [](SearchCriteria& c) {
             // "At least 1 KB" is more than 1023 bytes, so the 1024-byte file passes and the
             // 1023-byte one does not.
             c.sizeFilter = true;
             c.sizeKb = 1;
         },
         "-size +1023c"},
        {"at most 1 KB",
         [](SearchCriteria& c) {
             // "At most 1 KB" is fewer than 2048 bytes, so 1024 to 2047 bytes pass but 2048 does
             // not.
             c.sizeFilter = true;
             c.sizeMode = SizeMode::AtMost;
             c.sizeKb = 1;
         },
         "-size -2048c"},
        {"one day",
         [](SearchCriteria& c) {
             // With from and to both on the 15th, the range runs from that day's start to the
             // 16th's start, which leaves out d.gif.
             c.dateFilter = true;
             c.from = c.to = {2007, 3, 15};
         },
         "-newermt 2007-03-15 ! -newermt 2007-03-16"},
        {"leap day",
         [](SearchCriteria& c) {
             // The leap day is a valid start, and to stays at 31 December 2026, so the range ends
             // before 1 January 2027.
             c.dateFilter = true;
             c.from = {2024, 2, 29};
         },
         "-newermt 2024-02-29 ! -newermt 2027-01-01"},
        {"name, letter case counting",
         [](SearchCriteria& c) {
             c.nameFilter = true;
             // A case-sensitive substring of the whole path: fx/Old/O.jpg matches, but fx/old and
             // fx/older do not.
             c.nameText = "fx/Old";
         },
         "-path '*fx/Old*'"},
    };
    for (const Case& test : cases) {
        SearchCriteria c = criteria();
        test.set(c);
        const SearchResult result = fileSearch(c, {});
        EXPECT_EQ(sorted(result.files), findNames(test.find)) << test.name;
        // No file may be listed twice, as following the loop links would make it.
        EXPECT_EQ(result.files.size(), sorted(result.files).size()) << test.name;
        EXPECT_TRUE(result.unreadable.empty()) << test.name;
    }
    SearchCriteria jpg = criteria("jpg");
    const auto found = sorted(fileSearch(jpg, {}).files);
    EXPECT_TRUE(found.contains(t("a/notajpg")));
    EXPECT_FALSE(found.contains(t("a/photo.jpeg")));
    EXPECT_FALSE(found.contains(t("a/pipe.jpg")));
    EXPECT_FALSE(found.contains(t("a/link.jpg")));
}

// The callback gets the phase, the folders so far and the total, and returns false to go on. The
// seven folders below t are a, a/deep, b, fx, fx/old, fx/Old and fx/older. The links are not
// entered, and t's own files come last.
TEST_F(FileSearchTest, EachSubfolderInWalkOrderAndTheStartFolderLast) {
    std::vector<std::pair<SearchPhase, size_t>> ticks;
    size_t total = 0;
    const SearchResult result = fileSearch(criteria(), {}, [&](SearchPhase phase, size_t folders, size_t all) {
        ticks.emplace_back(phase, folders);
        if (phase == SearchPhase::Processing) total = all;
        return false;
    });
    ASSERT_FALSE(result.files.empty());
    EXPECT_EQ(result.files.back(), t("own.jpg"));
    // A folder's own files come right before those of its subfolders.
    const auto at = [&](const std::string& name) { return std::find(result.files.begin(), result.files.end(), t(name)) - result.files.begin(); };
    EXPECT_LT(at("a/x.JPG"), at("a/deep/d.gif"));
    // Seven folders below the start, each entered once, counted first.
    EXPECT_EQ(total, 7u);
    EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const auto& tick) { return tick.first == SearchPhase::Counting; }), 7);
    EXPECT_EQ(ticks.back(), std::make_pair(SearchPhase::Processing, size_t{7}));

    // A fast search reports no Counting phase and no total, yet finds the same files in the same
    // order.
    SearchCriteria fast = criteria();
    fast.fast = true;
    size_t counted = 0;
    EXPECT_EQ(fileSearch(fast, {}, [&](SearchPhase phase, size_t, size_t all) {
                  counted += phase == SearchPhase::Counting || all != 0;
                  return false;
              }).files,
              result.files);
    EXPECT_EQ(counted, 0u);
}

// Each exclusion names a folder: fx/old by a trailing slash, and fx/older through the b/up link.
// The path that does not exist is ignored, and fx/Old, different only in case, is still searched.
TEST_F(FileSearchTest, ExcludedFoldersCompareByIdentity) {
    SearchCriteria c = criteria("jpg");
    // A trailing separator and a linked spelling name the same folder.
    c.excludedFolders = {t("fx/old/"), t("b/up/older"), t("no/such/folder")};
    const auto found = sorted(fileSearch(c, {}).files);
    EXPECT_FALSE(found.contains(t("fx/old/o.jpg")));
    EXPECT_FALSE(found.contains(t("fx/older/y.jpg")));
    EXPECT_TRUE(found.contains(t("fx/Old/O.jpg")));
    EXPECT_TRUE(found.contains(t("own.jpg")));
}

// The second argument is the open vault. The vault, its journal and a hard link to the same file
// are all skipped. Without a vault argument, v.ddb is found like any file.
TEST_F(FileSearchTest, SkipsTheOpenVaultAndItsJournal) {
    dir.write("t/a/v.ddb", "vault");
    dir.write("t/a/v.ddb-journal", "journal");
    fs::create_hard_link(dir.file("t/a/v.ddb"), dir.file("t/b/same.ddb"));
    const auto found = sorted(fileSearch(criteria(), t("a/v.ddb")).files);
    EXPECT_FALSE(found.contains(t("a/v.ddb")));
    EXPECT_FALSE(found.contains(t("a/v.ddb-journal")));
    EXPECT_FALSE(found.contains(t("b/same.ddb")));
    EXPECT_TRUE(found.contains(t("a/x.JPG")));
    EXPECT_TRUE(sorted(fileSearch(criteria(), {}).files).contains(t("a/v.ddb")));
}

// t/a is made unreadable and the search runs through checkAsOrdinaryUser. The search must report
// t/a with EACCES as its only unreadable folder, still find files elsewhere, and find nothing
// inside t/a. The permission is restored before asserting, so the tree is readable again.
TEST_F(FileSearchTest, AnUnreadableFolderIsNotedAndTheSearchGoesOn) {
    fs::permissions(dir.path(), fs::perms::all);
    ASSERT_EQ(::chmod(t("a").c_str(), 0), 0);
    const SearchCriteria c = criteria();
    const bool noted = test::checkAsOrdinaryUser([&] {
        const SearchResult result = fileSearch(c, {});
        const auto found = sorted(result.files);
        return result.unreadable.size() == 1 && result.unreadable[0].path == dir.file("t/a") &&
               result.unreadable[0].error == EACCES && found.contains(dir.file("t/b/b.png")) &&
               found.contains(dir.file("t/own.jpg")) && !found.contains(dir.file("t/a/x.JPG"));
    });
    ::chmod(t("a").c_str(), 0755);
    EXPECT_TRUE(noted);
}

// Even starting at /proc, /sys or /proc/self, the search yields no files.
TEST_F(FileSearchTest, StaysOffPseudoFileSystems) {
    for (const char* start : {"/proc", "/sys", "/proc/self"}) {
        SearchCriteria c = criteria();
        c.startFolder = start;
        c.fast = true;
        const SearchResult result = fileSearch(c, {});
        EXPECT_TRUE(result.files.empty()) << start;
    }
}

// The callback cancels on the first Processing tick. That is 7 Counting calls plus 1, so 8 calls,
// and the cancelled search returns no files.
TEST_F(FileSearchTest, ACancelEndsTheSearchWithNothingFound) {
    size_t calls = 0;
    const SearchResult result = fileSearch(criteria(), {}, [&](SearchPhase phase, size_t, size_t) {
        ++calls;
        return phase == SearchPhase::Processing;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(calls, 8u);
}

// "all extensions" gives no entries. Other text is split at commas and lower-cased, and empty text
// gives one empty entry.
TEST(FileTypes, SplitAtCommasLowerCased) {
    EXPECT_TRUE(typeEntries("all extensions").empty());
    EXPECT_EQ(typeEntries("JPG,gif"), (std::vector<std::string>{"jpg", "gif"}));
    EXPECT_EQ(typeEntries(""), std::vector<std::string>{""});
}

}  // namespace
}  // namespace arkelon
