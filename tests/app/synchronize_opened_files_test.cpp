/*
 * Tests synchronizeOpenedFiles, which compares the working copies of opened items in the edit
 * folder with the vault and adds changed ones as new revisions. Each test stores revisions through
 * SyncFixture, loads the list, names the opened items in state.openedItems and writes their
 * working copies with edit before running. The checks cover the confirmation prompt, the
 * Synchronize Log, the rows added, the progress text and the edit folder. That folder is emptied
 * after a finished run and kept after failures, Escape or a No.
 */
#include "app/synchronize_opened_files.h"

#include <filesystem>

#include "support/vault_fixture.h"
#include "sync_fixture.h"

namespace arkelon::test {
namespace {

constexpr const char* kAsk = "Do you want to synchronize all opened files?     ";

class SynchronizeOpenedFilesTest : public SyncFixture {
protected:
    bool run() { return synchronizeOpenedFiles(state, services, results); }
    // Writes into prog/Edit, where folders.edit() points for this fixture's program folder, as the
    // Escape test's checks show.
    void edit(const std::string& fileName, const std::string& content) { dir.write("prog/Edit/" + fileName, content); }
    bool editFolderEmpty() const { return std::filesystem::is_empty(folders.edit()); }
};

TEST_F(SynchronizeOpenedFilesTest, CopyEditedBackToAnEarlierRevisionAddsNothing) {
    storeContent("notes.txt", "version one", 1);
    storeContent("notes.txt", "version two", 2);
    const std::string path = storeContent("notes.txt", "version three", 3);
    openVault();
    state.openedItems = {path};
    // The working copy equals revision 1 rather than the latest, yet no row is added: matching an
    // earlier stored revision counts as unchanged.
    edit("notes.txt", "version one");
    prompts.queue(Answer::Yes);

    EXPECT_TRUE(run());

    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kAsk});
    EXPECT_TRUE(results.shown.empty());
    EXPECT_EQ(count("select count() from vault"), 3);
    EXPECT_TRUE(editFolderEmpty());
}

TEST_F(SynchronizeOpenedFilesTest, EditedCopyBecomesANewRevisionOfTheItem) {
    const std::string path = storeContent("Plan.txt", "draft", 1, "Work");
    openVault();
    state.openedItems = {path};
    edit("Plan.txt", "final text");
    // Drops the statuses from loading the vault so that only the command's own sequence is
    // compared.
    progress.statuses.clear();
    prompts.queue(Answer::Yes);

    EXPECT_TRUE(run());

    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(results.shown[0].caption, "Arkelon Synchronize Log");
    EXPECT_EQ(results.shown[0].lines, std::vector<std::string>{"Added as Revision 2: " + path});
    // The new row gets the keyword Arkelon Synchronized, keeps category Work from revision 1, has
    // label none and a lower-cased short name.
    EXPECT_EQ(queryText(vaultPath, "select keyword||'|'||category||'|'||label||'|'||shortname from vault "
                                   "where revision=2 and name='" + path + "'"),
              "Arkelon Synchronized|Work|none|plan.txt");
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Synchronizing Vault - Press ESC key to cancel...",
                                                           "Synchronizing Plan.txt", "Compressing Plan.txt", "", ""}));
    // The command's pause comes last, after the one of the load before it.
    EXPECT_EQ(progress.holds.back(), (test::Hold{"Synchronizing Vault - Press ESC key to cancel...", 100}));
    EXPECT_TRUE(editFolderEmpty());
}

TEST_F(SynchronizeOpenedFilesTest, FailuresAreLoggedAndKeepTheEditFolder) {
    const std::string stored = storeContent("kept.txt", "kept", 1);
    openVault();
    const std::string unknown = dir.file("src/unknown.txt");
    state.openedItems = {unknown, stored};  // kept.txt has no working copy
    prompts.queue(Answer::Yes);
    edit("other.txt", "an unrelated working copy");

    EXPECT_FALSE(run());

    ASSERT_EQ(results.shown.size(), 1u);
    // unknown.txt is not in the vault at all; kept.txt is, but reading its missing working copy
    // fails with the system error.
    EXPECT_EQ(results.shown[0].lines,
              (std::vector<std::string>{"Synchronize failed. " + unknown + " was not found in your vaul.",
                                        "Synchronize failed. Error: No such file or directory " + stored}));
    EXPECT_FALSE(editFolderEmpty());
}

TEST_F(SynchronizeOpenedFilesTest, EscapeLeavesTheRemainingItemsAndTheEditFolder) {
    const std::string first = storeContent("first.txt", "one", 1);
    const std::string second = storeContent("second.txt", "two", 1);
    openVault();
    state.openedItems = {first, second};
    edit("first.txt", "one changed");
    edit("second.txt", "two changed");
    // One Escape arrives after the first item and the second Yes confirms the cancel, so only
    // first.txt gets revision 2 and both working copies stay.
    progress.escapes = 1;
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::Yes);

    EXPECT_FALSE(run());

    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kAsk, "Do you want to cancel?     "}));
    EXPECT_EQ(count("select count() from vault where revision=2"), 1);
    EXPECT_EQ(count("select count() from vault where name='" + second + "'"), 1);
    EXPECT_TRUE(std::filesystem::exists(folders.edit() + "first.txt"));
    EXPECT_TRUE(std::filesystem::exists(folders.edit() + "second.txt"));
}

TEST_F(SynchronizeOpenedFilesTest, DecliningOrNothingOpenedChangesNothing) {
    const std::string path = storeContent("a.txt", "alpha", 1);
    openVault();
    // With nothing opened the run returns false without asking.
    EXPECT_FALSE(run());
    EXPECT_TRUE(prompts.shown().empty());

    state.openedItems = {path};
    edit("a.txt", "alpha changed");
    // Declining adds no row and leaves the working copy in place.
    prompts.queue(Answer::No);
    EXPECT_FALSE(run());
    EXPECT_EQ(count("select count() from vault"), 1);
    EXPECT_FALSE(editFolderEmpty());
}

TEST_F(SynchronizeOpenedFilesTest, EmptiedCopyAddsNothingButAnEmptyLine) {
    const std::string path = storeContent("a.txt", "alpha", 1);
    openVault();
    state.openedItems = {path};
    edit("a.txt", "");
    prompts.queue(Answer::Yes);

    EXPECT_TRUE(run());

    ASSERT_EQ(results.shown.size(), 1u);
    // An empty working copy adds no revision, yet a log is shown holding a single empty line.
    EXPECT_EQ(results.shown[0].lines, std::vector<std::string>{""});
    EXPECT_EQ(count("select count() from vault"), 1);
}

}  // namespace
}  // namespace arkelon::test
