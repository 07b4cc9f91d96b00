/*
 * Tests PathList, the model behind one list dialog that runs in four modes: excluded folders,
 * search results, sync reports and favorite vaults. make builds each list from pathListSettings
 * and hands it the scripted prompts plus two callbacks that record tips and opened paths, so every
 * effect can be checked without a window. The tests cover each mode's titles and flags, adding to
 * the exclude list, which rows removal leaves and where the selection lands, which modes delete
 * files from disk, and what save and doubleClick put into result().
 */
#include "app/path_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

class PathListTest : public ::testing::Test {
protected:
    // openVault names the vault the list treats as open; the favorite-vault tests pass it to reach
    // the rules for the open vault.
    PathList make(PathListMode mode, std::vector<std::string> rows, std::string openVault = {}) {
        return PathList(pathListSettings(mode, std::move(rows), std::move(openVault)),
                        {prompts, [this](std::string_view s) { tips.emplace_back(s); },
                         [this](const std::string& path) { opened.push_back(path); }});
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
    std::vector<std::string> tips;
    std::vector<std::string> opened;
};

// Every mode starts on row 0 with remove enabled. One remove shows that mode's tip, leaves the
// list empty with current at -1 and disables remove. Only ExcludedFolders may add.
TEST_F(PathListTest, FourModes) {
    struct Case {
        PathListMode mode;
        const char* title;
        const char* heading;
        bool mayAdd, fileRows, vaultRows;
        const char* removeTip;
    };
    const Case cases[] = {
        {PathListMode::ExcludedFolders, "Exclude Folders", "Folders", true, false, false,
         "This should be used to include any excluded folder and its all subfolders back in your search."},
        {PathListMode::SearchResults, "Darar Uvid Search Results", "Files", false, false, false,
         "This should be used to excluded any files found from loading into your vault."},
        {PathListMode::SyncReports, "Synchronize Reports - double click to view", "Logs", false, true, false,
         "This should be used to view and delete sychronize reports."},
        {PathListMode::FavoriteVaults, "Favorite Vaults", "Vaults", false, true, true,
         "This should be used to manage your vaults."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        tips.clear();
        // The single row names a file that does not exist in the temporary directory.
        PathList list = make(c.mode, {dir.file("missing")});
        EXPECT_EQ(list.settings().title, c.title);
        EXPECT_EQ(list.settings().heading, c.heading);
        EXPECT_EQ(list.addEnabled(), c.mayAdd);
        EXPECT_EQ(list.settings().fileRows, c.fileRows);
        EXPECT_EQ(list.settings().vaultRows, c.vaultRows);
        EXPECT_EQ(list.current(), 0);
        EXPECT_TRUE(list.removeEnabled());
        list.remove();
        EXPECT_EQ(tips, (std::vector<std::string>{c.removeTip}));
        EXPECT_FALSE(list.removeEnabled());
        EXPECT_EQ(list.current(), -1);
    }
}

// Four queued answers drive four adds: "/" is refused as a drive, "/data" as a duplicate, "/Data"
// is accepted because the duplicate check is case-sensitive, and the empty answer cancels. Each
// add shows the folder picker, so the six prompts are four pickers plus two errors at indexes 1
// and 3. The new row becomes current.
TEST_F(PathListTest, ExcludeListAddRefusesTheRootAndDuplicates) {
    PathList list = make(PathListMode::ExcludedFolders, {"/data"});
    prompts.queue(std::optional<std::string>("/"));
    prompts.queue(std::optional<std::string>("/data"));
    prompts.queue(std::optional<std::string>("/Data"));
    prompts.queue(std::optional<std::string>());
    EXPECT_FALSE(list.add());
    EXPECT_FALSE(list.add());
    EXPECT_TRUE(list.add());
    EXPECT_FALSE(list.add());
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"/data", "/Data"}));
    EXPECT_EQ(list.current(), 1);
    ASSERT_EQ(prompts.shown().size(), 6u);
    EXPECT_EQ(prompts.shown()[0].kind, "folder");
    EXPECT_EQ(prompts.shown()[0].title, "Select Folder To Exclude...");
    EXPECT_EQ(prompts.shown()[1].icon, Icon::Error);
    EXPECT_EQ(prompts.shown()[1].text, "Please select only folders and not drives.    ");
    EXPECT_EQ(prompts.shown()[3].text, "/data is already in your exclude list.    ");
    EXPECT_EQ(tips.front(), "This should be used to exclude any folder and its all subfolders from your search.");
}

// "/", "//" and "/." all count as the root and are refused; "/ab" and "/x" are kept in the order
// added.
TEST_F(PathListTest, OnlyTheRootIsADrive) {
    PathList list = make(PathListMode::ExcludedFolders, {});
    for (const char* folder : {"/", "//", "/.", "/ab", "/x"}) prompts.queue(std::optional<std::string>(folder));
    for (int i = 0; i < 5; ++i) list.add();
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"/ab", "/x"}));
}

// Outside the exclude list, add returns false before showing the folder picker, so the queued
// answer is never used.
TEST_F(PathListTest, AddDoesNothingOutsideTheExcludeList) {
    PathList list = make(PathListMode::SearchResults, {"/a"});
    prompts.queue(std::optional<std::string>("/b"));
    EXPECT_FALSE(list.add());
    EXPECT_TRUE(prompts.shown().empty());
}

// The second argument to setSelection is the caret. In every case the expected current is the
// caret minus the selected rows at or before it, floored at zero, or -1 when no row is left; for
// {1, 3} that is 3 - 2 = 1, the row "c".
TEST_F(PathListTest, RemovedRowsAndTheSelectionAfterwards) {
    struct Case {
        std::vector<int> selected;
        std::vector<std::string> left;
        int current;
    };
    const Case cases[] = {
        {{1, 2}, {"a", "d"}, 0},
        {{0}, {"b", "c", "d"}, 0},
        {{3}, {"a", "b", "c"}, 2},
        {{1, 3}, {"a", "c"}, 1},
        {{0, 1, 2, 3}, {}, -1},
    };
    for (const Case& c : cases) {
        PathList list = make(PathListMode::SearchResults, {"a", "b", "c", "d"});
        list.setSelection(c.selected, c.selected.back());
        list.remove();
        EXPECT_EQ(list.rows(), c.left);
        EXPECT_EQ(list.current(), c.current);
    }
}

// moveSelection clamps at both ends: -1 from row 0 stays at 0, and two steps down in two rows stop
// at 1. The selection follows the current row alone.
TEST_F(PathListTest, UpAndDownStayWithinTheList) {
    PathList list = make(PathListMode::SearchResults, {"a", "b"});
    list.moveSelection(-1);
    EXPECT_EQ(list.current(), 0);
    list.moveSelection(1);
    list.moveSelection(1);
    EXPECT_EQ(list.current(), 1);
    EXPECT_EQ(list.selection(), (std::vector<int>{1}));
}

// Sync1.log is made read-only for its owner, yet removing the current first row must still delete
// it with no prompt, and Sync2.log must stay.
TEST_F(PathListTest, ReportListRemoveDeletesTheFile) {
    dir.write("Sync1.log", "log");
    dir.write("Sync2.log", "log");
    fs::permissions(dir.file("Sync1.log"), fs::perms::owner_read);
    PathList list = make(PathListMode::SyncReports, {dir.file("Sync1.log"), dir.file("Sync2.log")});
    list.remove();
    EXPECT_FALSE(fs::exists(dir.file("Sync1.log")));
    EXPECT_TRUE(fs::exists(dir.file("Sync2.log")));
    EXPECT_EQ(list.rows(), (std::vector<std::string>{dir.file("Sync2.log")}));
    EXPECT_TRUE(prompts.shown().empty());
}

// 100000 rows with every odd index selected and the caret at 99999: 50000 rows remain, and current
// is 99999 - 50000 = 49999, the last row.
TEST_F(PathListTest, RemovingEveryOtherRowOfALongResultList) {
    std::vector<std::string> rows;
    std::vector<int> selected;
    for (int i = 0; i < 100000; ++i) {
        rows.push_back("/found/" + std::to_string(i));
        if (i % 2 == 1) selected.push_back(i);
    }
    PathList list = make(PathListMode::SearchResults, rows);
    list.setSelection(selected, selected.back());
    list.remove();
    ASSERT_EQ(list.rows().size(), 50000u);
    EXPECT_EQ(list.rows()[0], "/found/0");
    EXPECT_EQ(list.rows()[1], "/found/2");
    EXPECT_EQ(list.rows().back(), "/found/99998");
    EXPECT_EQ(list.current(), 49999);
}

// In search-results mode removal takes only the row and leaves the file on disk.
TEST_F(PathListTest, SearchResultsRemoveKeepsTheFile) {
    dir.write("found.txt", "x");
    PathList list = make(PathListMode::SearchResults, {dir.file("found.txt")});
    list.remove();
    EXPECT_TRUE(fs::exists(dir.file("found.txt")));
}

// With no open vault, removal asks nothing and leaves a.ddb on disk. save then reports removed,
// and chosenVault is b.ddb, the row that became current.
TEST_F(PathListTest, FavoritesRemoveWithoutAnOpenVaultOnlyTakesTheRowOff) {
    dir.write("a.ddb", "x");
    PathList list = make(PathListMode::FavoriteVaults, {dir.file("a.ddb"), dir.file("b.ddb")});
    list.remove();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(fs::exists(dir.file("a.ddb")));
    ASSERT_TRUE(list.save());
    EXPECT_TRUE(list.result()->removed);
    EXPECT_EQ(list.result()->chosenVault, dir.file("b.ddb"));
}

// Questions come in row order. The open vault gets an information message instead of a question
// and stays; yes.ddb is deleted after Yes even though it is read-only, and no.ddb stays after No.
TEST_F(PathListTest, FavoritesRemoveAsksForEachVaultButTheOpenOne) {
    for (const char* name : {"open.ddb", "yes.ddb", "no.ddb"}) dir.write(name, "x");
    fs::permissions(dir.file("yes.ddb"), fs::perms::owner_read);
    PathList list = make(PathListMode::FavoriteVaults, {dir.file("open.ddb"), dir.file("yes.ddb"), dir.file("no.ddb")},
                         dir.file("open.ddb"));
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::No);
    list.setSelection({0, 1, 2}, 2);
    list.remove();
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"If you also want to permanently delete: " + dir.file("open.ddb") +
                                            ", then you should close it first.     ",
                                        "Do you also want to permanently delete: " + dir.file("yes.ddb") + "?",
                                        "Do you also want to permanently delete: " + dir.file("no.ddb") + "?"}));
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Information);
    EXPECT_TRUE(fs::exists(dir.file("open.ddb")));
    EXPECT_FALSE(fs::exists(dir.file("yes.ddb")));
    EXPECT_TRUE(fs::exists(dir.file("no.ddb")));
}

// With nothing selected, favorite-vault mode refuses to save and shows an error, while exclude
// mode saves every row with no chosen vault and nothing removed.
TEST_F(PathListTest, SaveWithoutSelectionInVaultModeStaysOpen) {
    PathList vaults = make(PathListMode::FavoriteVaults, {"/v/a.ddb"});
    vaults.select(-1);
    EXPECT_FALSE(vaults.save());
    EXPECT_FALSE(vaults.result());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    EXPECT_EQ(prompts.shown()[0].text, "Please select the vault you want to open first.    ");

    PathList folders = make(PathListMode::ExcludedFolders, {"/a", "/b"});
    folders.select(-1);
    ASSERT_TRUE(folders.save());
    EXPECT_EQ(folders.result()->rows, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(folders.result()->chosenVault, "");
    EXPECT_FALSE(folders.result()->removed);
}

// The current row defaults to 0, the open vault, so saving chooses no vault.
TEST_F(PathListTest, SavingTheOpenVaultChoosesNothing) {
    PathList list = make(PathListMode::FavoriteVaults, {"/v/a.ddb", "/v/b.ddb"}, "/v/a.ddb");
    ASSERT_TRUE(list.save());
    EXPECT_EQ(list.result()->chosenVault, "");
    EXPECT_FALSE(list.result()->removed);
    EXPECT_EQ(list.result()->rows.size(), 2u);
}

// A report double-click opens the file through the callback, moves current and returns false; a
// search result opens nothing, so opened still holds one path at the end; a vault that is not open
// is chosen and returns true.
TEST_F(PathListTest, DoubleClickOpensReportsAndPicksVaults) {
    PathList reports = make(PathListMode::SyncReports, {"/p/Sync1.log", "/p/Sync2.log"});
    EXPECT_FALSE(reports.doubleClick(1));
    EXPECT_EQ(opened, (std::vector<std::string>{"/p/Sync2.log"}));
    EXPECT_EQ(reports.current(), 1);

    PathList results = make(PathListMode::SearchResults, {"/p/a.txt"});
    EXPECT_FALSE(results.doubleClick(0));

    PathList vaults = make(PathListMode::FavoriteVaults, {"/v/a.ddb", "/v/b.ddb"}, "/v/a.ddb");
    EXPECT_TRUE(vaults.doubleClick(1));
    EXPECT_EQ(vaults.result()->chosenVault, "/v/b.ddb");
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace arkelon
