/*
 * Tests synchronizeVault, which after a confirmation compares each stored item's source file with
 * its latest revision, adds changed ones as the next revision and logs each result. Each test
 * stores rows through SyncFixture and then edits source files to make changes. It queues answers
 * for the continue question and the see-results question. It then reads the Synchronize Log, the
 * vault's change-log table and the reloaded list. In these tests run returns true when a revision
 * was added and false when none was.
 */
#include "app/synchronize_vault.h"

#include <filesystem>

#include "core/pack/checksum.h"
#include "support/vault_fixture.h"
#include "sync_fixture.h"

namespace arkelon::test {
namespace {

constexpr const char* kContinue = "Synchronize will verify and update your entire vault.      \nDo you want to continue?";
constexpr const char* kSuccess = "All vault items were synchronized successfully.     \nDo you want to see results?     ";

class SynchronizeVaultTest : public SyncFixture {
protected:
    SynchronizeVaultTest() { state.changeLog.limit = 500; }

    bool run() { return synchronizeVault(state, services, speech, results); }
    // Joins the action column of the vault's log table with ';', giving empty text when no entry
    // was written.
    std::string changeLogActions() const { return queryText(vaultPath, "select group_concat(action, ';') from log"); }
};

TEST_F(SynchronizeVaultTest, UnchangedFilesAreUpToDateAndLogged) {
    const std::string a = storeContent("a.txt", "alpha", 1);
    const std::string b = storeContent("b.txt", "bravo", 1);
    // b.txt gets a second, identical revision, yet it is logged once: items are compared by name,
    // not by row.
    store(source("b.txt", "bravo"), 2);
    openVault();
    prompts.queue(Answer::Yes);
    // The second Yes answers the see-results question, which is what brings up the log.
    prompts.queue(Answer::Yes);

    EXPECT_FALSE(run());

    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kContinue, kSuccess}));
    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(results.shown[0].caption, "Arkelon Synchronize Log");
    EXPECT_EQ(results.shown[0].lines,
              (std::vector<std::string>{"Synchronize Vault: " + vaultPath, "Up to date: " + a, "Up to date: " + b}));
    EXPECT_EQ(changeLogActions(), "Synchronized");
    EXPECT_EQ(count("select count() from vault"), 3);
    EXPECT_FALSE(progress.barVisible);
    // The bar's range counts the two names, not the three rows, and the bar is hidden again after
    // the run.
    EXPECT_EQ(progress.range, (std::pair<int, int>{0, 2}));
    EXPECT_EQ(progress.statuses.back(), "");
    // The command's pause comes last, after the one of the load before it.
    EXPECT_EQ(progress.holds.back(), (test::Hold{"Synchronizing Vault - Press ESC key to cancel...", 100}));
}

TEST_F(SynchronizeVaultTest, ChangedFileGetsTheNextRevisionInItsLatestCategory) {
    storeContent("Report.txt", "first", 1, "Old");
    storeContent("Report.txt", "second", 2, "Older");
    const std::string path = storeContent("Report.txt", "third", 3, "Work");
    // The source now differs from revision 3, so revision 4 takes category Work from the latest
    // row, not Old or Older.
    source("Report.txt", "fourth, and longer");
    openVault();
    prompts.queue(Answer::Yes);

    EXPECT_TRUE(run());

    // Only the continue question has a queued answer, so the see-results question gets none and no
    // log appears.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kContinue, kSuccess}));
    EXPECT_TRUE(results.shown.empty());
    const std::string row = "from vault where revision=4 and name='" + path + "'";
    // regsize 18 is the byte length of the new source text, and the checksum is the CRC-32 of
    // those raw bytes rather than of the packed form.
    EXPECT_EQ(queryText(vaultPath, "select keyword||'|'||category||'|'||label||'|'||scanned||'|'||type||'|'||regsize||'|'||shortname " + row),
              "Arkelon Synchronized|Work|none|no|zip|18|report.txt");
    EXPECT_EQ(queryText(vaultPath, "select checksum " + row), std::to_string(crc32Of(
        std::span(reinterpret_cast<const unsigned char*>("fourth, and longer"), 18))));
    // The vault was loaded again: the new revision is listed.
    ASSERT_FALSE(state.list.rows().empty());
    // Row keys are path|revision; revision 4 comes first and the total counts all four rows.
    EXPECT_EQ(state.list.rows().front()->rowKey, path + "|4");
    EXPECT_TRUE(state.vault.open);
    EXPECT_EQ(state.list.total(), 4);
}

TEST_F(SynchronizeVaultTest, MissingSourceFileFailsAndOpensTheLogAtOnce) {
    const std::string gone = storeContent("gone.txt", "soon gone", 1);
    const std::string kept = storeContent("kept.txt", "kept", 1);
    std::filesystem::remove(gone);
    openVault();
    prompts.queue(Answer::Yes);

    run();

    // A failure skips the success question and opens the log at once, still going on to check
    // kept.txt; no Synchronized entry is written to the change log.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kContinue});
    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(results.shown[0].lines,
              (std::vector<std::string>{"Synchronize Vault: " + vaultPath,
                                        "Synchronize failed. Error: No such file or directory " + gone,
                                        "Up to date: " + kept}));
    EXPECT_EQ(changeLogActions(), "");
}

// Emptying a file is a change like any other; a captured picture has no file to compare.
TEST_F(SynchronizeVaultTest, AnEmptiedFileIsStoredAndScannerCapturesGetNoLine) {
    const std::string emptied = storeContent("emptied.txt", "had content", 1);
    source("emptied.txt", "");
    const std::string scan = source("scan.jpg", "picture bytes");
    // scan.jpg is stored with scanned set to yes, so its later change is ignored and it gets no
    // log line.
    store(scan, 1, "none", "yes");
    source("scan.jpg", "changed picture bytes");
    const std::string plain = storeContent("plain.txt", "plain", 1);
    openVault();
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::Yes);

    run();

    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(results.shown[0].lines, (std::vector<std::string>{"Synchronize Vault: " + vaultPath,
                                                                "Added as Revision 2: " + emptied, "Up to date: " + plain}));
    // Four rows: emptied.txt's two revisions, scan.jpg and plain.txt; the new revision has regsize
    // 0.
    EXPECT_EQ(count("select count() from vault"), 4);
    EXPECT_EQ(count("select regsize from vault where revision=2"), 0);
    // Only visited items show their name and give Escape a chance.
    for (const std::string& status : progress.statuses) EXPECT_NE(status, "Synchronizing: scan.jpg");
}

TEST_F(SynchronizeVaultTest, FilterAndCategoryAreResetSoEveryItemIsCompared) {
    const std::string a = storeContent("a.txt", "alpha", 1, "Home");
    const std::string b = storeContent("b.txt", "bravo", 1, "Work");
    source("b.txt", "bravo changed");
    queryText(vaultPath, "insert into categories values ('Home')");
    queryText(vaultPath, "insert into categories values ('Work')");
    openVault();
    ListServices quiet = services;
    state.list.showCategory(quiet, 1);
    ASSERT_EQ(state.list.shownCategory(), "Home");
    // Category Home and a file-name filter narrow the list to a.txt, but the run clears both, so
    // b.txt's change in Work is still found.
    ASSERT_TRUE(state.list.applyFilter(services, FilterMode::FileNames, "a.txt"));
    prompts.queue(Answer::Yes);
    // No declines the results; the reloaded list then shows all three rows.
    prompts.queue(Answer::No);

    EXPECT_TRUE(run());

    EXPECT_FALSE(state.list.filterOn());
    EXPECT_EQ(state.list.categoryIndex(), 0);
    EXPECT_EQ(count("select count() from vault where revision=2 and category='Work'"), 1);
    EXPECT_EQ(state.list.rows().size(), 3u);
}

TEST_F(SynchronizeVaultTest, EscapeStopsTheRunAndShowsWhatWasDone) {
    const std::string a = storeContent("a.txt", "alpha", 1);
    storeContent("b.txt", "bravo", 1);
    source("b.txt", "bravo changed");
    openVault();
    // Escape after the first item, with the cancel confirmed: the log shows only what was done so
    // far, b.txt's change is not stored and no change-log entry is written.
    progress.escapes = 1;
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::Yes);

    EXPECT_FALSE(run());

    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{kContinue, "Do you want to cancel?     "}));
    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(results.shown[0].lines, (std::vector<std::string>{"Synchronize Vault: " + vaultPath, "Up to date: " + a}));
    EXPECT_EQ(count("select count() from vault"), 2);
    EXPECT_EQ(changeLogActions(), "");
}

TEST_F(SynchronizeVaultTest, DoesNothingWhenTheUserDeclines) {
    storeContent("a.txt", "alpha", 1);
    openVault();
    prompts.queue(Answer::No);
    // Declining returns false and shows nothing more.
    EXPECT_FALSE(run());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kContinue});
    EXPECT_TRUE(results.shown.empty());
}

TEST_F(SynchronizeVaultTest, EmptyVaultEndsWithoutAMessage) {
    openVault();
    prompts.queue(Answer::Yes);
    // An empty vault asks to continue, then ends with no success question, no log and no
    // change-log entry.
    EXPECT_FALSE(run());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kContinue});
    EXPECT_TRUE(results.shown.empty());
    EXPECT_EQ(changeLogActions(), "");
}

}  // namespace
}  // namespace arkelon::test
