// Loading folders into a real vault with the packing workers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "app/vault_keys.h"
#include "core/crypto/vault_encryption.h"
#include "folder_load_fixture.h"

namespace arkelon {
namespace {

using namespace test;

const char* const kAllAdded = "All files were added successfully.     \n";
const char* const kNotShown = "However, you will not see them until you change your current category.      ";

TEST_F(FolderLoadTest, LoadsSubfoldersFirstWithTheCommonChoicesAndLogsTheFolder) {
    const std::string own = put("own.txt", "own");
    const std::string inner = put("sub/inner.doc", std::string(5000, 'i'));
    answer(true, false, true);
    prompts.queueText("Docs");
    run(folder());

    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "Do you want to add all subfolders as well?     ",
                                   "Do you want to assign one category to all folder items?     ",
                                   "Do you want to assign one description to all folder items?     \nChoose \"No\" to use "
                                   "folder's name or no description at all instead.     ",
                                   "",  // the description entry
                                   kAllAdded}));
    EXPECT_EQ(prompts.shown().at(3).title, "Add Description");
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{inner + "|1", own + "|1"}));
    ASSERT_EQ(state.list.rows().size(), 2u);
    const ItemRow& row = *state.list.rows()[0];
    EXPECT_EQ(row.fileName, "inner.doc");
    EXPECT_EQ(row.description, "Docs");
    EXPECT_EQ(row.sizeText, "5KB");
    EXPECT_EQ(row.category, "none");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{own, inner}));
    EXPECT_EQ(queryText(path, "select keyword||category||type from vault where name='" + inner + "'"), "Docsnonezip");
    EXPECT_EQ(logActions(), "Added Folder: " + folder());
    EXPECT_EQ(state.list.total(), 2);
    EXPECT_TRUE(resultLog.shown.empty());
    EXPECT_FALSE(progress.barVisible);
    EXPECT_EQ(progress.statuses.back(), "");
    EXPECT_EQ(progress.positions.back(), 0);
    EXPECT_NE(std::find(progress.statuses.begin(), progress.statuses.end(),
                        "Adding Folder To Vault - Press ESC key to cancel..."),
              progress.statuses.end());
    EXPECT_EQ(progress.range, (std::pair<int, int>{0, 2}));
    EXPECT_NE(std::find(progress.statuses.begin(), progress.statuses.end(), "Collecting Files: inner.doc"),
              progress.statuses.end());
    EXPECT_GT(changes, 0);
}

TEST_F(FolderLoadTest, AFolderOfOneEmptyFileOpensTheLogAndWritesNoChangeLog) {
    put("empty.txt", "");
    answer(false, false, false);
    run(folder());
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Add Folder Log");
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"File is empty: empty.txt."});
    EXPECT_EQ(logActions(), "");
    EXPECT_TRUE(storedNames().empty());
    EXPECT_TRUE(shownKeys().empty());
}

TEST_F(FolderLoadTest, AnEmptyFolderTheRootAndACancelledBrowserLoadNothing) {
    std::filesystem::create_directories(dir.file("bare"));
    prompts.queue(Answer::No);
    run(dir.file("bare"));
    EXPECT_EQ(prompts.texts().back(), dir.file("bare") + " is empty.     ");
    // A folder that cannot be read is not empty: the log says why nothing was added.
    prompts.queue(Answer::No);
    run(dir.file("gone"));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].lines,
              std::vector<std::string>{"Unable to read folder: " + dir.file("gone") + ". Error: No such file or directory"});

    for (const std::optional<std::string>& chosen : {std::optional<std::string>("/"), std::optional<std::string>()}) {
        const size_t before = prompts.shown().size();
        prompts.queue(chosen);
        addFolderToVault(context);
        ASSERT_GT(prompts.shown().size(), before);
        EXPECT_EQ(prompts.shown()[before].kind, "folder");
        EXPECT_EQ(prompts.shown()[before].title, "Select Folder To Add...");
        const std::vector<std::string> texts = prompts.texts();
        const std::vector<std::string> after(texts.begin() + static_cast<std::ptrdiff_t>(before) + 1, texts.end());
        if (chosen)
            EXPECT_EQ(after, std::vector<std::string>{"Please select only folders and not drives.     \nFor drives, use "
                                                      "\"Darar Uvid\" instead.     "});
        else
            EXPECT_TRUE(after.empty());
    }
    EXPECT_TRUE(storedNames().empty());
}

TEST_F(FolderLoadTest, LoadingTwiceLogsTheUnchangedFilesAndStoresTheChangedOneAsTheNextRevision) {
    const std::string a = put("a.txt", "first a");
    const std::string b = put("b.txt", "first b");
    answer(false, false, false);
    run(folder());
    ASSERT_EQ(logActions(), "Added Folder: " + folder());

    put("b.txt", "second b, longer");
    answer(false, false, false);
    run(folder());
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"Unable to add: a.txt. Vault's copy is identical."});
    EXPECT_EQ(queryText(path, "select group_concat(revision) from vault where name='" + b + "'"), "1,2");
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{a + "|1", b + "|1", b + "|2"}));
    EXPECT_EQ(logActions(), "Added Folder: " + folder());
}

TEST_F(FolderLoadTest, TheFolderNameCanBeEachFilesDescription) {
    const std::string own = put("own.txt", "own");
    const std::string inner = put("sub/inner.txt", "inner");
    answer(true, false, false, true);
    run(folder());
    EXPECT_EQ(queryText(path, "select keyword from vault where name='" + own + "'"), folder() + "/");
    EXPECT_EQ(queryText(path, "select keyword from vault where name='" + inner + "'"), folder() + "/sub/");
    EXPECT_EQ(state.list.rows().at(0)->description, folder() + "/sub/");
}

TEST_F(FolderLoadTest, ItemsOfACategoryNotShownJoinTheVaultButNotTheList) {
    test::insertCategories(path, {"Bills", "Taxes"});
    state.list.refillCategories(state.vault.connection.get());
    state.list.showCategory(services, 1);
    ASSERT_EQ(state.list.shownCategory(), "Bills");
    const std::string a = put("a.txt", "a");
    prompts.queue(Answer::No);   // no subfolders
    prompts.queue(Answer::Yes);  // one category
    prompts.queue(CategoryChoice{true, "Taxes", false});
    prompts.queue(Answer::No);  // no common description
    prompts.queue(Answer::No);  // no folder name
    run(folder());
    EXPECT_TRUE(shownKeys().empty());
    EXPECT_EQ(cachedKeys(), std::vector<std::string>{a + "|1"});
    EXPECT_EQ(queryText(path, "select category from vault"), "Taxes");
    EXPECT_EQ(prompts.texts().back(), std::string(kAllAdded) + kNotShown);
}

TEST_F(FolderLoadTest, TheTextFilterGoesOffFirst) {
    test::insertItems(path, {{.name = source("old.txt"), .revision = 1, .keyword = "old"}});
    state.vault.connection.close();
    ASSERT_TRUE(state.list.loadVault(services));
    ASSERT_TRUE(state.list.applyFilter(services, FilterMode::Descriptions, "old"));
    const std::string a = put("a.txt", "a");
    answer(false, false, false);
    run(folder());
    EXPECT_FALSE(state.list.filterOn());
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{source("old.txt") + "|1", a + "|1"}));
}

TEST_F(FolderLoadTest, ASecureVaultIsLoadedThroughItsCipherAndStaysEnciphered) {
    const std::string key = "open sesame 42";
    state.vault.connection.close();
    ASSERT_TRUE(encryptVaultFile(path, key, progress).ok);
    const std::string secure = path + "s";
    addVaultEncryption(hooks, prompts, progress);
    state.list.clear();
    state.vault.path = secure;
    prompts.queueText(key);
    ASSERT_TRUE(state.list.loadVault(services));
    const std::string a = put("a.txt", "a");
    const std::string b = put("b.txt", "b");
    answer(false, false, false);
    run(folder());

    EXPECT_TRUE(resultLog.shown.empty());
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{a + "|1", b + "|1"}));
    EXPECT_EQ(queryInteger(state.vault.connection.get(), "select count() from vault"), 2);
    EXPECT_EQ(dir.read("v.ddbs").find("SQLite format 3"), std::string::npos);
}

TEST_F(FolderLoadTest, AFailedStoreIsLoggedAndNeverListed) {
    const std::string good = put("good.txt", "good");
    put("bad.txt", "bad");
    runSql("create trigger refuse before insert on vault when new.name like '%bad.txt' "
           "begin select raise(abort, 'refused'); end");
    answer(false, false, false);
    run(folder());
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"Unable to add: bad.txt."});
    EXPECT_EQ(storedNames(), std::vector<std::string>{good});
    EXPECT_EQ(shownKeys(), std::vector<std::string>{good + "|1"});
    EXPECT_EQ(cachedKeys(), std::vector<std::string>{good + "|1"});
    EXPECT_EQ(logActions(), "");
}

TEST_F(FolderLoadTest, OneWorkerAndFourStoreTheSameRows) {
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "sub" + std::to_string(i % 3) + "/f" + std::to_string(i) + (i % 5 == 0 ? ".jpg" : ".txt");
        files.push_back(put(name, std::string(static_cast<size_t>(100 + i * 37), static_cast<char>('a' + i % 26))));
    }
    const std::string second = dir.file("w.ddb");
    test::writeEmptyVault(second);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> listed;
    for (const auto& [vault, workers] : {std::pair{path, 1}, std::pair{second, 4}}) {
        state.vault.connection.close();
        state.list.clear();
        state.vault.path = vault;
        ASSERT_TRUE(state.list.loadVault(services));
        state.boost = workers;
        answer(true, false, true);
        prompts.queueText("same");
        run(folder());
        rows.push_back(vaultRows(vault));
        listed.push_back(shownKeys());
    }
    EXPECT_EQ(rows[0].size(), 40u);
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(listed[0], listed[1]);
    EXPECT_TRUE(resultLog.shown.empty());
}

TEST_F(FolderLoadTest, CancellingKeepsExactlyWhatWasReportedAdded) {
    constexpr int kFiles = 400;
    for (int i = 0; i < kFiles; ++i)
        put("f" + std::to_string(1000 + i) + ".txt", std::string(20000, static_cast<char>('a' + i % 26)) + std::to_string(i));
    answer(false, false, false);
    progress.escapes = 1;
    prompts.queue(Answer::Yes);  // do you want to cancel?
    run(folder());

    const std::vector<std::string> texts = prompts.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Do you want to cancel?     "), texts.end());
    const std::vector<std::string> stored = storedNames();
    EXPECT_LT(stored.size(), static_cast<size_t>(kFiles));
    // What the list shows is what the vault holds, and every other file has its line.
    std::vector<std::string> listed;
    for (const std::string& key : shownKeys()) listed.push_back(key.substr(0, key.rfind('|')));
    EXPECT_EQ(listed, stored);
    ASSERT_EQ(resultLog.shown.size(), 1u);
    const std::vector<std::string>& lines = resultLog.shown[0].lines;
    EXPECT_EQ(lines.size() + stored.size(), static_cast<size_t>(kFiles));
    const std::set<std::string> storedSet(stored.begin(), stored.end());
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.starts_with("Unable to add: f")) << line;
        const std::string name = line.substr(std::string("Unable to add: ").size(), 9);
        EXPECT_FALSE(storedSet.contains(source(name))) << line;
    }
    EXPECT_EQ(queryText(path, "pragma integrity_check"), "ok");
    EXPECT_EQ(logActions(), "");
    EXPECT_EQ(state.list.total(), static_cast<int>(stored.size()));
}

}  // namespace
}  // namespace arkelon
