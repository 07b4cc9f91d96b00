/*
 * Tests ItemRetrieval, which copies vault items back to disk, together with openWithAssociatedApp.
 * extract writes an item into a chosen folder, open writes working copies into the edit folder and
 * records opened names, restore writes an item back to its stored path, and restoreAll restores
 * every item. Each test stores items through the fixture, queues folder choices and Yes replies,
 * then checks the bytes on disk, the prompt texts and icons, the paths handed to the fake app
 * opener, the progress calls and the result log. Paths from source() lie under a pc folder in the
 * temp dir, which lets the restore tests create, block or inspect target folders.
 */
#include "app/item_retrieval.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <tuple>

#include "app/associated_app.h"
#include "item_commands_fixture.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

class ItemRetrievalTest : public test::ItemCommandsTest {
protected:
    // Reads in binary so embedded NUL and high bytes compare exactly; a missing file gives an
    // empty string.
    std::string readFile(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // resultLog collects the failure lines restoreAll shows in place of a success message.
    ItemRetrieval retrieval{context, apps, resultLog};
};

// Plain concatenation; here 40 copies of an 18-byte line give 720 bytes.
std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// Compressible, so that it is stored as a zip container.
const std::string kText = repeated("quarterly figures\n", 40);

TEST_F(ItemRetrievalTest, ExtractWritesTheStoredBytes) {
    // The content starts with the zip signature but is no archive, and it must still come back
    // byte for byte.
    std::string zipBytes = "PK\x03\x04 not really an archive, stored as it is";
    // The length 3 is required because the bytes start with a NUL, which a C-string constructor
    // would stop at.
    zipBytes += std::string("\0\x01\xff", 3);
    store({{"/home/ann/Report.TXT", kText}, {"/home/ann/bundle.zip", zipBytes}});
    load();
    const std::string out = dir.path() + "out";
    fs::create_directories(out);
    // Row 0 checks a compressible text with an upper-case name, row 1 the binary bytes. Each pass
    // queues the folder answer, and the written file keeps the stored name's case.
    for (const auto& [row, name, bytes] : {std::tuple{0, "Report.TXT", kText}, std::tuple{1, "bundle.zip", zipBytes}}) {
        prompts.queue(std::optional<std::string>(out));
        retrieval.extract(row);
        EXPECT_EQ(readFile(out + "/" + name), bytes) << name;
        EXPECT_EQ(prompts.shown().back().text,
                  std::string(name) + " was extracted successfully.     \nDo you want to open it now?     ");
    }
    EXPECT_EQ(prompts.shown().front().title, "Select Folder To Extract File To...");
    // No Yes is queued for the open-it question, so nothing is opened.
    EXPECT_TRUE(apps.opened.empty());
}

// On the first run no reply answers the replace question, so the older file stays. On the second,
// one Yes replaces the file and the other opens it.
TEST_F(ItemRetrievalTest, ExtractAsksBeforeReplacingAndOpensOnYes) {
    store({{"/home/ann/notes.txt", kText}});
    load();
    dir.write("notes.txt", "older");
    prompts.queue(std::optional<std::string>(dir.path()));
    retrieval.extract(0);
    // dir.path() already ends with a separator, as the file paths built from it show.
    EXPECT_EQ(prompts.texts().back(), "notes.txt file exists. Do you want to replace it?    \nLocation: " + dir.path() + "     ");
    EXPECT_EQ(dir.read("notes.txt"), "older");

    prompts.queue(std::optional<std::string>(dir.path()));
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::Yes);
    retrieval.extract(0);
    EXPECT_EQ(dir.read("notes.txt"), kText);
    EXPECT_EQ(apps.opened, std::vector<std::string>{dir.path() + "notes.txt"});
}

// Content inserted straight into the table, not through store, cannot be unpacked, so extract
// reports it as damaged.
TEST_F(ItemRetrievalTest, ExtractOfDamagedContentSaysSo) {
    test::insertItems(path, {{"/home/ann/broken.doc", 0, "not a zip"}});
    load();
    prompts.queue(std::optional<std::string>(dir.path()));
    retrieval.extract(0);
    // Two prompts appear: the folder picker and then the error.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].icon, Icon::Error);
    EXPECT_EQ(prompts.shown()[1].text, "Unable to extract: broken.doc.     \nError: The item's content is damaged");
}

// Plan.txt and plan.txt are two files on disk, but openedItems compares names ignoring case.
// /srv/other.txt matches the existing /SRV/OTHER.TXT and plan.txt matches Plan.txt, so only
// Plan.txt is added.
TEST_F(ItemRetrievalTest, OpenWritesWorkingCopiesAndRemembersNamesIgnoringCase) {
    store({{"/home/ann/Plan.txt", "one"}, {"/home/ann/plan.txt", "two"}, {"/srv/other.txt", "three"}});
    load();
    ASSERT_EQ(shownKeys(), (std::vector<std::string>{"/home/ann/Plan.txt|0", "/home/ann/plan.txt|0", "/srv/other.txt|0"}));
    state.openedItems = {"/SRV/OTHER.TXT"};
    retrieval.open({0, 1, 2});
    retrieval.open({0});
    EXPECT_EQ(state.openedItems, (std::vector<std::string>{"/SRV/OTHER.TXT", "/home/ann/Plan.txt"}));
    EXPECT_EQ(readFile(folders.edit() + "Plan.txt"), "one");
    EXPECT_EQ(readFile(folders.edit() + "plan.txt"), "two");
    // Every open writes and launches a copy, so reopening row 0 launches Plan.txt a second time
    // without changing openedItems.
    EXPECT_EQ(apps.opened, (std::vector<std::string>{folders.edit() + "Plan.txt", folders.edit() + "plan.txt",
                                                     folders.edit() + "other.txt", folders.edit() + "Plan.txt"}));
    EXPECT_TRUE(prompts.shown().empty());
}

// A stale copy made read-only (0444) beforehand must still be overwritten with the stored content.
TEST_F(ItemRetrievalTest, OpenReplacesAReadOnlyWorkingCopy) {
    store({{"/home/ann/locked.txt", "fresh"}});
    load();
    const std::string copy = folders.edit() + "locked.txt";
    std::ofstream(copy) << "stale";
    ::chmod(copy.c_str(), 0444);
    retrieval.open({0});
    EXPECT_EQ(readFile(copy), "fresh");
}

TEST_F(ItemRetrievalTest, AssociationFailuresAreToldApart) {
    // MissingFile and Failed share one message; the other two results each have their own text.
    const std::pair<OpenResult, std::string> cases[] = {
        {OpenResult::IncompleteAssociation, "The file name association is incomplete or invalid.     "},
        {OpenResult::NoApplication, "There is no application associated with the given file name extension.     "},
        {OpenResult::MissingFile,
         "To open this file, use Windows Explorer to launch your default application manually.     "},
        {OpenResult::Failed, "To open this file, use Windows Explorer to launch your default application manually.     "},
    };
    for (const auto& [result, text] : cases) {
        // A fresh prompt recorder per case, so each case expects exactly one message.
        test::ScriptedPrompts boxes;
        apps.result = result;
        EXPECT_FALSE(openWithAssociatedApp(apps, boxes, "/x/a.doc"));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, text);
        EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
        EXPECT_EQ(boxes.shown()[0].title, "Arkelon");
    }
}

// The pc folder does not exist yet, so restore must create every missing folder down to
// deep/er/still. The queued Yes answers the open-it question.
TEST_F(ItemRetrievalTest, RestoreRecreatesDeletedFolders) {
    const std::string name = source("deep/er/still/report.txt");
    store({{name, kText}});
    load();
    ASSERT_FALSE(fs::exists(dir.path() + "pc"));
    prompts.queue(Answer::Yes);
    retrieval.restore(0);
    EXPECT_EQ(readFile(name), kText);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"report.txt was restored successfully.     \nDo you want to open it now?     "});
    EXPECT_EQ(apps.opened, std::vector<std::string>{name});
}

// No reply to the replace question, so the user's own file is kept.
TEST_F(ItemRetrievalTest, RestoreAsksBeforeReplacingTheSourceFile) {
    const std::string name = source("kept.txt");
    store({{name, kText}});
    load();
    fs::create_directories(dir.path() + "pc");
    std::ofstream(name) << "mine";
    retrieval.restore(0);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"kept.txt file exists. Do you want to replace it?     "});
    EXPECT_EQ(readFile(name), "mine");
}

// A FIFO sits at the target. The Yes accepts replacing it, but the restore refuses a non-regular
// file; symlink_status checks the entry itself.
TEST_F(ItemRetrievalTest, RestoreLeavesAFifoAloneAndSaysWhy) {
    const std::string name = source("pipe.txt");
    store({{name, kText}});
    load();
    fs::create_directories(dir.path() + "pc");
    ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
    prompts.queue(Answer::Yes);
    retrieval.restore(0);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(name)));
    EXPECT_EQ(prompts.texts().back(), "Unable to restore: pipe.txt.     \nError: Not a regular file");
}

// Overwriting every checksum makes both items fail their content check. kept.txt keeps "mine"
// after the accepted replace, and the new/deeper folders made for fresh.txt are not left behind.
TEST_F(ItemRetrievalTest, AFailedRestoreKeepsTheOldFileAndLeavesNoFolderBehind) {
    const std::string kept = source("kept.txt");
    const std::string fresh = source("new/deeper/fresh.txt");
    store({{kept, kText}, {fresh, kText}});
    runSql("update vault set checksum='12345'");
    load();
    fs::create_directories(dir.path() + "pc");
    std::ofstream(kept) << "mine";
    prompts.queue(Answer::Yes);
    retrieval.restore(0);
    retrieval.restore(1);
    EXPECT_EQ(readFile(kept), "mine");
    EXPECT_FALSE(fs::exists(source("new")));
    const std::string damaged = ".     \nError: The item's content is damaged";
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"kept.txt file exists. Do you want to replace it?     ",
                                                         "Unable to restore: kept.txt" + damaged,
                                                         "Unable to restore: fresh.txt" + damaged}));
    // Only kept.txt remains in pc.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "pc"), fs::directory_iterator()), 1);
}

// The fifth store field marks the item as scanned; such items are refused with an error and never
// written.
TEST_F(ItemRetrievalTest, RestoreRefusesScannedItems) {
    const std::string name = source("scan.bmp");
    store({{name, "BM pixels", "NONE", 0, "YES"}});
    load();
    retrieval.restore(0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    EXPECT_EQ(prompts.shown()[0].text,
              "Screenshots and Scanned Items directly into your vault can not be restored.     \n"
              "This is because these files were never stored on your PC.     \n\n"
              "Use the \"Extract\" button to extract it to any folder on your PC instead.     ");
    EXPECT_FALSE(fs::exists(name));
}

// A Windows-style name is no path on this system, yet its base name old.txt is still taken after
// the last backslash.
TEST_F(ItemRetrievalTest, RestoreRefusesNamesThatAreNoPathHere) {
    store({{"C:\\Docs\\old.txt", kText}});
    load();
    retrieval.restore(0);
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"Unable to restore: old.txt.     \nError: Not a path on this system"});
}

// a.txt is stored twice, with the fourth field 1 for the newer revision, and the view shows Work
// with 2 rows. restoreAll restores across every category, writes the newest content, and switches
// the view to all categories with 3 rows.
TEST_F(ItemRetrievalTest, RestoreAllRestoresNewestRevisionsOfEveryCategoryWhileOneIsShown) {
    const std::string a = source("a/one.txt");
    const std::string b = source("b/two.txt");
    store({{a, "one old", "Work"}, {a, "one new", "Work", 1}, {b, "two", "Home"}});
    runSql("insert into categories values ('Home'),('Work')");
    load();
    state.list.showCategory(services, 2);
    ASSERT_EQ(state.list.shownCategory(), "Work");
    ASSERT_EQ(state.list.rows().size(), 2u);
    prompts.queue(Answer::Yes);

    EXPECT_TRUE(retrieval.restoreAll());
    EXPECT_EQ(readFile(a), "one new");
    EXPECT_EQ(readFile(b), "two");
    EXPECT_EQ(state.list.categoryIndex(), 0);
    EXPECT_EQ(state.list.rows().size(), 3u);
    EXPECT_EQ(prompts.texts().back(), "All PC files were restored successfully.     ");
    // Two distinct files give the range 0..2, and the bar steps 0, 1 and then resets to 0.
    EXPECT_EQ(progress.range, (std::pair{0, 2}));
    const auto shown = [&](const std::string& status) {
        return std::find(progress.statuses.begin(), progress.statuses.end(), status) != progress.statuses.end();
    };
    EXPECT_EQ(progress.statuses.front(), "Verifying Vault Items - Please wait...");
    EXPECT_TRUE(shown("Restoring PC Files From Vault - Press ESC key to cancel..."));
    // The command's pause comes last, after the one of the load before it.
    EXPECT_EQ(progress.holds.back(), (test::Hold{"Restoring PC Files From Vault - Press ESC key to cancel...", 100}));
    EXPECT_TRUE(shown("Restoring 0 ( one.txt ) from a list of 2..."));
    EXPECT_TRUE(shown("Restoring 1 ( two.txt ) from a list of 2..."));
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(progress.barVisible);
    EXPECT_EQ(progress.statuses.back(), "");
    // On success resultLog stays empty and the log records Restored.
    EXPECT_EQ(logActions(), "Restored");
    EXPECT_TRUE(resultLog.shown.empty());
}

// A file named blocker stands where a folder is needed, so only that write fails, with Not a
// directory. The scanned item, flagged here in lower case, is skipped without a log line.
TEST_F(ItemRetrievalTest, RestoreAllListsFailedWritesInsteadOfReportingSuccess) {
    const std::string blocked = source("blocker/inside.txt");
    const std::string fine = source("fine.txt");
    const std::string scanned = source("scan.bmp");
    store({{blocked, "x"}, {fine, "ok"}, {scanned, "BM", "NONE", 0, "yes"}});
    load();
    fs::create_directories(dir.path() + "pc");
    std::ofstream(source("blocker")) << "a file where a folder should be";
    prompts.queue(Answer::Yes);

    EXPECT_FALSE(retrieval.restoreAll());
    EXPECT_EQ(readFile(fine), "ok");
    EXPECT_FALSE(fs::exists(scanned));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Restore Log");
    EXPECT_EQ(resultLog.shown[0].lines,
              std::vector<std::string>{"Unable to restore: " + blocked + ". Error: Not a directory"});
    // Only the confirmation prompt appears; no success message follows a failure.
    EXPECT_EQ(prompts.texts().size(), 1u);
}

// No reply is queued, so the confirmation counts as No: nothing is written or logged.
TEST_F(ItemRetrievalTest, RestoreAllStopsWhenTheUserSaysNo) {
    const std::string name = source("a.txt");
    store({{name, "x"}});
    load();
    EXPECT_FALSE(retrieval.restoreAll());
    EXPECT_FALSE(fs::exists(name));
    EXPECT_EQ(logActions(), "");
}

// The escape comes after the first file, and the second Yes confirms stopping, so b.txt is never
// written.
TEST_F(ItemRetrievalTest, RestoreAllEndsOnAConfirmedEscape) {
    store({{source("a.txt"), "x"}, {source("b.txt"), "y"}});
    load();
    prompts.queue(Answer::Yes);
    progress.escapes = 1;
    prompts.queue(Answer::Yes);
    retrieval.restoreAll();
    EXPECT_TRUE(fs::exists(source("a.txt")));
    EXPECT_FALSE(fs::exists(source("b.txt")));
}

// Each command speaks its tip even when no reply is queued for its prompts.
TEST_F(ItemRetrievalTest, CommandsSpeakTheirTips) {
    dir.write("talk.ini", "Talk:yes\n");
    store({{source("a.txt"), "x"}});
    load();
    retrieval.extract(0);
    retrieval.restore(0);
    retrieval.restoreAll();
    EXPECT_EQ(speech.spoken,
              (std::vector<std::string>{
                  "This should be used to extract your vault item to any folder on your PC.",
                  "This should be used to restore your vault item to its original folder on your PC.",
                  "This should be used to restore your PC files using your vault items. In all restore cases the "
                  "latest revision of the vault item is used."}));
}

}  // namespace
}  // namespace arkelon
