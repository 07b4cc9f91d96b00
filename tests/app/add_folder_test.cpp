// Loading folders into a real vault with the packing workers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "app/vault_keys.h"
#include "core/crypto/vault_encryption.h"
#include "folder_load_fixture.h"

namespace arkelon {
namespace {

using namespace test;

// Both messages end in runs of spaces that the prompts must match exactly. kNotShown is appended
// to kAllAdded when the items land in a category the list is not showing.
const char* const kAllAdded = "All files were added successfully.     \n";
const char* const kNotShown = "However, you will not see them until you change your current category.      ";

// The three answers go, in order, to the three questions checked below: add subfolders (Yes), one
// category for all (No) and one description for all (Yes). The queued text then fills the
// description entry.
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
    // Keys have the form name|revision. The list puts the subfolder's file ahead of the folder's
    // own file, while storedNames returns own before inner.
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{inner + "|1", own + "|1"}));
    ASSERT_EQ(state.list.rows().size(), 2u);
    const ItemRow& row = *state.list.rows()[0];
    EXPECT_EQ(row.fileName, "inner.doc");
    EXPECT_EQ(row.description, "Docs");
    // The 5000 bytes written for inner.doc appear in the row as 5KB.
    EXPECT_EQ(row.sizeText, "5KB");
    EXPECT_EQ(row.category, "none");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{own, inner}));
    // The three columns are joined with no separator: keyword "Docs", category "none" and type
    // "zip". A .doc file is therefore stored with the zip type.
    EXPECT_EQ(queryText(path, "select keyword||category||type from vault where name='" + inner + "'"), "Docsnonezip");
    EXPECT_EQ(logActions(), "Added Folder: " + folder());
    EXPECT_EQ(state.list.total(), 2);
    EXPECT_TRUE(resultLog.shown.empty());
    EXPECT_FALSE(progress.barVisible);
    // After the load, the bar is hidden, the status is cleared and the position is back at 0, even
    // though the bar moved during the load.
    EXPECT_EQ(progress.statuses.back(), "");
    EXPECT_EQ(progress.positions.back(), 0);
    EXPECT_NE(std::find(progress.statuses.begin(), progress.statuses.end(),
                        "Adding Folder To Vault - Press ESC key to cancel..."),
              progress.statuses.end());
    EXPECT_NE(std::find(progress.holds.begin(), progress.holds.end(),
                        test::Hold{"Adding Folder To Vault - Press ESC key to cancel...", 100}),
              progress.holds.end());
    // The range runs from 0 to the number of files found, which is two here: one in the folder and
    // one in sub.
    EXPECT_EQ(progress.range, (std::pair<int, int>{0, 2}));
    EXPECT_NE(std::find(progress.statuses.begin(), progress.statuses.end(), "Collecting Files: inner.doc"),
              progress.statuses.end());
    EXPECT_GT(changes, 0);
}

// An empty file is never stored. It is reported only in the result log window, and the change log
// gets no entry because nothing was added.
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
    // One No is queued before each of the first two runs.
    prompts.queue(Answer::No);
    run(dir.file("bare"));
    EXPECT_EQ(prompts.texts().back(), dir.file("bare") + " is empty.     ");
    // A folder that cannot be read is not empty: the log says why nothing was added.
    prompts.queue(Answer::No);
    run(dir.file("gone"));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].lines,
              std::vector<std::string>{"Unable to read folder: " + dir.file("gone") + ". Error: No such file or directory"});

    // The first pass picks the root "/", which is refused with the drives message. The second pass
    // cancels the browser, so nothing is shown after it.
    for (const std::optional<std::string>& chosen : {std::optional<std::string>("/"), std::optional<std::string>()}) {
        const size_t before = prompts.shown().size();
        prompts.queue(chosen);
        addFolderToVault(context);
        ASSERT_GT(prompts.shown().size(), before);
        EXPECT_EQ(prompts.shown()[before].kind, "folder");
        EXPECT_EQ(prompts.shown()[before].title, "Select Folder To Add...");
        const std::vector<std::string> texts = prompts.texts();
        // after holds every text shown after the folder browser. It relies on texts() running
        // parallel to shown(), so index before + 1 is the first prompt after the browser.
        const std::vector<std::string> after(texts.begin() + static_cast<std::ptrdiff_t>(before) + 1, texts.end());
        if (chosen)
            EXPECT_EQ(after, std::vector<std::string>{"Please select only folders and not drives.     \nFor drives, use "
                                                      "\"Darar Uvid\" instead.     "});
        else
            EXPECT_TRUE(after.empty());
    }
    EXPECT_TRUE(storedNames().empty());
}

// In the second run a.txt is unchanged and is only logged. The rewritten b.txt becomes revision 2,
// and its revision 1 stays in both the vault and the list.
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

// The fourth Yes takes the folder name as each file's description. Each file gets its own folder's
// path with a trailing slash, for example folder() + "/sub/" for inner.txt.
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
    // The categories are reloaded from the open connection so that showCategory(…, 1) can select
    // Bills.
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
    // The item filed under Taxes is stored and cached but not shown, because the list shows only
    // Bills.
    EXPECT_TRUE(shownKeys().empty());
    EXPECT_EQ(cachedKeys(), std::vector<std::string>{a + "|1"});
    EXPECT_EQ(queryText(path, "select category from vault"), "Taxes");
    EXPECT_EQ(prompts.texts().back(), std::string(kAllAdded) + kNotShown);
}

TEST_F(FolderLoadTest, TheTextFilterGoesOffFirst) {
    // The old item is written straight into the file, and the connection is closed so that
    // loadVault reopens the vault and sees it.
    test::insertItems(path, {{.name = source("old.txt"), .revision = 1, .keyword = "old"}});
    state.vault.connection.close();
    ASSERT_TRUE(state.list.loadVault(services));
    ASSERT_TRUE(state.list.applyFilter(services, FilterMode::Descriptions, "old"));
    const std::string a = put("a.txt", "a");
    answer(false, false, false);
    run(folder());
    // The load switches the description filter off, so the list shows the old item that matched
    // "old" and the new item that did not.
    EXPECT_FALSE(state.list.filterOn());
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{source("old.txt") + "|1", a + "|1"}));
}

TEST_F(FolderLoadTest, ASecureVaultIsLoadedThroughItsCipherAndStaysEnciphered) {
    const std::string key = "open sesame 42";
    state.vault.connection.close();
    // Encrypting writes a second file at path + "s", which is v.ddbs here. The vault is then
    // reloaded from that file, and the key is answered as a text prompt.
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
    // The SQLite header is absent from the secure file, so the added rows did not leave it in
    // plain form.
    EXPECT_EQ(dir.read("v.ddbs").find("SQLite format 3"), std::string::npos);
}

TEST_F(FolderLoadTest, AFailedStoreIsLoggedAndNeverListed) {
    const std::string good = put("good.txt", "good");
    put("bad.txt", "bad");
    // The trigger aborts any insert whose name ends in bad.txt, so exactly one of the two files
    // fails to store.
    runSql("create trigger refuse before insert on vault when new.name like '%bad.txt' "
           "begin select raise(abort, 'refused'); end");
    answer(false, false, false);
    run(folder());
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"Unable to add: bad.txt."});
    EXPECT_EQ(storedNames(), std::vector<std::string>{good});
    EXPECT_EQ(shownKeys(), std::vector<std::string>{good + "|1"});
    EXPECT_EQ(cachedKeys(), std::vector<std::string>{good + "|1"});
    // good.txt is stored, listed and cached, but the change log still gets no Added Folder entry.
    EXPECT_EQ(logActions(), "");
}

TEST_F(FolderLoadTest, OneWorkerAndFourStoreTheSameRows) {
    std::vector<std::string> files;
    // The 40 files are spread over sub0 to sub2, and every fifth one is a .jpg. File i holds 100 +
    // 37·i copies of one letter; for example, i = 3 gives 211 bytes of 'd'.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "sub" + std::to_string(i % 3) + "/f" + std::to_string(i) + (i % 5 == 0 ? ".jpg" : ".txt");
        files.push_back(put(name, std::string(static_cast<size_t>(100 + i * 37), static_cast<char>('a' + i % 26))));
    }
    const std::string second = dir.file("w.ddb");
    test::writeEmptyVault(second);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> listed;
    // The same folder is loaded into two vaults, once with one worker and once with four. Both the
    // stored rows and the listed keys must come out identical.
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

// Escape at the load's first look at the keyboard: more files than the load hands over before
// that look, so that some are certainly not taken yet.
TEST_F(FolderLoadTest, EscapeHoldsTheLoadWhileAskedYesStopsBetweenFilesNoGoesOn) {
    constexpr size_t kFiles = 300;
    for (size_t i = 0; i < kFiles; ++i)
        put("f" + std::to_string(1000 + i) + ".txt", std::string(20000, static_cast<char>('a' + i % 26)) + std::to_string(i));
    struct Case {
        unsigned workers;
        Answer answer;
    };
    for (const Case c : {Case{1, Answer::Yes}, Case{4, Answer::Yes}, Case{4, Answer::No}}) {
        SCOPED_TRACE(std::to_string(c.workers) + (c.answer == Answer::Yes ? " workers, Yes" : " workers, No"));
        state.vault.connection.close();
        state.list.clear();
        // Each case gets its own fresh vault file, for example v4y.ddb for four workers answered
        // Yes.
        path = dir.file("v" + std::to_string(c.workers) + (c.answer == Answer::Yes ? "y" : "n") + ".ddb");
        test::writeEmptyVault(path);
        load();
        state.boost = static_cast<int>(c.workers);
        const size_t logsBefore = resultLog.shown.size();
        const size_t asksBefore = prompts.shown().size();

        bool escaped = false;
        // The lambda is true only on its first call: exchange returns the old false and sets
        // escaped, and every later call sees true and returns false.
        progress.escapeWhen = [&] { return !std::exchange(escaped, true); };
        size_t storedWhenAsked = 0;
        size_t listedWhenAsked = 0;
        int positionWhenAsked = -1;
        // The counts are taken at the moment the cancel question appears, before the answer is
        // read.
        prompts.onAsk = [&](std::string_view text) {
            if (text != "Do you want to cancel?     ") return;
            storedWhenAsked = storedNames().size();
            listedWhenAsked = shownKeys().size();
            positionWhenAsked = progress.positions.back();
        };
        answer(false, false, false);
        // This answer is queued after the three setup answers, so it is the one that answers the
        // cancel question.
        prompts.queue(c.answer);
        run(folder());
        prompts.onAsk = nullptr;
        progress.escapeWhen = nullptr;

        std::vector<std::string> asked;
        for (size_t i = asksBefore; i < prompts.shown().size(); ++i) asked.push_back(prompts.shown()[i].text);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "Do you want to cancel?     "), 1);
        // The status line tells what the vault holds while the question is open; the list, which
        // keeps the order of the files, shows no more.
        EXPECT_EQ(positionWhenAsked, static_cast<int>(storedWhenAsked));
        EXPECT_LE(listedWhenAsked, storedWhenAsked);
        const std::vector<std::string> stored = storedNames();
        std::vector<std::string> listed;
        // Each key loses its |revision suffix so it can be compared with the stored names.
        for (const std::string& key : shownKeys()) listed.push_back(key.substr(0, key.rfind('|')));
        EXPECT_EQ(listed, stored);
        EXPECT_EQ(state.list.total(), static_cast<int>(stored.size()));
        EXPECT_EQ(queryText(path, "pragma integrity_check"), "ok");

        // After No the load goes on, so all 300 files are stored and no result log is opened.
        if (c.answer == Answer::No) {
            EXPECT_EQ(stored.size(), kFiles);
            EXPECT_EQ(asked.back(), kAllAdded);
            EXPECT_EQ(resultLog.shown.size(), logsBefore);
            EXPECT_EQ(logActions(), "Added Folder: " + folder());
            continue;
        }
        // Nothing was stored once the question was open, and what was not taken yet never is.
        EXPECT_EQ(stored.size(), storedWhenAsked);
        EXPECT_LT(stored.size(), kFiles);
        ASSERT_EQ(resultLog.shown.size(), logsBefore + 1);
        EXPECT_EQ(resultLog.shown.back().caption, "Arkelon Add Folder Log");
        const std::vector<std::string>& lines = resultLog.shown.back().lines;
        ASSERT_EQ(lines.size(), kFiles);
        const std::set<std::string> storedSet(stored.begin(), stored.end());
        std::set<std::string> named;
        for (const std::string& line : lines) {
            const bool added = line.starts_with("Added: ");
            // "Added: " is 7 characters long and "Unable to add: " is 15. Every name such as
            // f1042.txt is 9 characters long.
            const std::string name = line.substr(added ? 7 : 15, 9);
            named.insert(name);
            EXPECT_EQ(line, added ? "Added: " + name + "." : "Unable to add: " + name + ". Cancelled.");
            EXPECT_EQ(storedSet.contains(source(name)), added) << line;
        }
        // Each of the 300 files has exactly one line, whether it was added or cancelled.
        EXPECT_EQ(named.size(), kFiles);
        EXPECT_EQ(logActions(), "");
    }
}

}  // namespace
}  // namespace arkelon
