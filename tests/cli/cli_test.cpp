/*
 * Drives the built arkelon-cli through its subcommands and compares what it stores and prints with
 * what the window's own code produces. The fixture creates docs/report.txt (5000 bytes) and
 * docs/sub/photo.jpg, plus an empty vault. windowAdd adds one file through the window's add path,
 * and allRows turns every column of every row into one string, so two vaults can be compared
 * exactly. The tests hold usage errors to status 2 and failures to status 1, and cover concurrent
 * adds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/add_file.h"
#include "cli_fixture.h"
#include "core/store/change_log.h"
#include "core/store/connection.h"
#include "core/store/vault_queries.h"
#include "support/shown.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using test::CliRun;

class CliTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("docs/sub"));
        dir.write("docs/report.txt", std::string(5000, 'r'));
        dir.write("docs/sub/photo.jpg", "not really a picture");
        ASSERT_EQ(cli({"create", vault}).status, 0);
    }

    // The window's add of one file with a description, no questions.
    void windowAdd(const std::string& path, const std::string& file, const std::string& description) {
        // The vault is opened the way the window opens it, and the helper stops if that open
        // fails.
        OpenVault opened;
        opened.path = path;
        ASSERT_TRUE(test::shown(prompts, openVaultFull(opened, progress, {})));
        ChangeLog log;
        std::vector<std::string> filters;
        // The add context uses an empty filter list and all categories, and the item is added with
        // the category none.
        AddContext context{opened, prompts, progress, log, filters, std::string(kAllCategories)};
        AddOutcome outcome;
        addFile(context, outcome, file, description, "none", false);
        ASSERT_EQ(outcome.items.size(), 1u);
    }

    // Every column of every row, in key order.
    std::string allRows(const std::string& path) {
        // Columns are joined with | and rows with #. Content is hex-encoded so binary bytes
        // compare as text, and ordering by name and then revision keeps the string independent of
        // insertion order.
        return test::queryText(path,
                               "select group_concat(r, '#') from (select name||'|'||type||'|'||size||'|'||keyword||'|'"
                               "||hex(content)||'|'||date||'|'||revision||'|'||category||'|'||checksum||'|'||scanned"
                               "||'|'||label||'|'||regsize||'|'||shortname as r from vault order by name, revision)");
    }
};

TEST_F(CliTest, HelpAndUsageErrors) {
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: arkelon-cli"), std::string::npos);
    for (const char* command : {"create", "add", "list", "extract", "restore", "sync", "stat", "log", "encrypt",
                                "decrypt"}) {
        const CliRun run = cli({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_EQ(run.out.rfind(std::string("Usage: arkelon-cli ") + command, 0), 0u) << run.out;
    }
    // Every case here must be a usage error with a message: no arguments, an unknown command, no
    // vault, an unknown flag, no file name, revision 0, an extra argument, --key-file with no
    // value, create of a .db name, decrypt of a plain vault and encrypt of a .ddbs.
    const std::vector<std::vector<std::string>> refused{
        {}, {"bogus"}, {"list"}, {"list", vault, "--recursive"}, {"extract", vault},
        {"extract", vault, "x", "--revision", "0"}, {"stat", vault, "extra"}, {"add", vault, "x", "--key-file"},
        {"create", dir.file("new.db")}, {"decrypt", vault}, {"encrypt", dir.file("v.ddbs")}};
    for (const auto& arguments : refused) {
        const CliRun run = cli(arguments);
        // Empty argument lists are labelled with an empty string so that arguments[0] is never
        // read.
        EXPECT_EQ(run.status, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_FALSE(run.err.empty());
    }
}

TEST_F(CliTest, StoresExactlyTheRowsOfTheWindowsAdd) {
    const std::string file = dir.file("docs/report.txt");
    const std::string windowVault = dir.file("w.ddb");
    // The window's vault is written directly, and the tool's vault comes from create, so both
    // start empty.
    test::writeEmptyVault(windowVault);
    windowAdd(windowVault, file, "Tax papers");
    // The relative path given to add is stored under the absolute path, as the row keys show.
    const CliRun run = cli({"add", vault, "docs/report.txt", "--description", "Tax papers"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Every column must match, so any difference in type, size, checksum, date or short name that
    // the tool computes fails here.
    EXPECT_EQ(allRows(vault), allRows(windowVault));
    EXPECT_EQ(windowRowKeys(vault), (std::vector<std::string>{file + "|1"}));
}

TEST_F(CliTest, ToolReadsAVaultFilledByTheWindow) {
    std::filesystem::create_directory(dir.file("elsewhere"));
    dir.write("elsewhere/notes.txt", "plain bytes");
    windowAdd(vault, dir.file("elsewhere/notes.txt"), "kept");
    // The source file is removed, so the extract can only come from the vault's stored content.
    std::filesystem::remove_all(dir.file("elsewhere"));
    const CliRun list = cli({"list", vault, "--json"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("\"name\": \"" + dir.file("elsewhere/notes.txt") + "\""), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\"description\": \"kept\""), std::string::npos);
    const CliRun extract = cli({"extract", vault, "notes.txt", "--to", dir.path()});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(dir.read("notes.txt"), "plain bytes");
    // Never over an existing file unless asked.
    EXPECT_EQ(cli({"extract", vault, "notes.txt"}).status, 1);
    EXPECT_EQ(cli({"extract", vault, "notes.txt", "--force"}).status, 0);
    EXPECT_EQ(cli({"extract", vault, "missing.txt"}).status, 1);
    // A name that is not stored, or a revision that does not exist, is a failure with status 1
    // rather than a usage error.
    EXPECT_EQ(cli({"extract", vault, "notes.txt", "--revision", "7"}).status, 1);
}

TEST_F(CliTest, AddSkipsUnchangedFilesAndNeverReplacesARevision) {
    EXPECT_EQ(cli({"add", vault, "docs", "--recursive"}).status, 0);
    // -r is the same as --recursive, and re-adding unchanged files succeeds with a message for
    // each one.
    const CliRun again = cli({"add", vault, "docs", "-r"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.err.find("Revision #1 of report.txt is exactly the same."), std::string::npos) << again.err;
    dir.write("docs/report.txt", "changed");
    EXPECT_EQ(cli({"add", vault, "docs/report.txt"}).status, 0);
    dir.write("docs/report.txt", "changed again");
    EXPECT_EQ(cli({"add", vault, "docs/report.txt"}).status, 0);
    const std::string report = dir.file("docs/report.txt");
    // Each changed add creates a new revision, listed newest first, and nothing is lost.
    EXPECT_EQ(windowRowKeys(vault), (std::vector<std::string>{report + "|3", report + "|2", report + "|1",
                                                              dir.file("docs/sub/photo.jpg") + "|1"}));
    // Revision 1 still holds the 5000-byte original, which shows no revision was overwritten.
    EXPECT_EQ(test::queryText(vault, "select count() from vault where name='" + report + "' and regsize=5000"), "1");
}

TEST_F(CliTest, AddReportsFailedItemsAndKeepsGoing) {
    // The folder without --recursive and the missing file are reported, but report.txt is still
    // stored, and the run ends with status 1.
    const CliRun run = cli({"add", vault, "docs", "missing.txt", "docs/report.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("docs is a folder; add --recursive"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Unable to read missing.txt: Error: No such file or directory"), std::string::npos);
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "1");
    dir.write("empty.txt", "");
    // add refuses an empty file with status 1, although load stores empty files.
    EXPECT_EQ(cli({"add", vault, "empty.txt"}).status, 1);
    // An unknown category and a description containing a comma are usage errors, status 2.
    EXPECT_EQ(cli({"add", vault, "docs", "--category", "Nowhere"}).status, 2);
    EXPECT_EQ(cli({"add", vault, "docs", "--description", "a, b"}).status, 2);
}

TEST_F(CliTest, AddingTheVaultsOwnFolderLeavesTheVaultOut) {
    // Adding the vault's own folder stores the two docs files and nothing whose name contains
    // v.ddb.
    const CliRun run = cli({"add", vault, ".", "--recursive"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::queryText(vault, "select count() from vault where name like '%v.ddb%'"), "0");
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "2");
}

TEST_F(CliTest, RestoreWritesNewestRevisionsBackAndKeepsDifferingFiles) {
    ASSERT_EQ(cli({"add", vault, "docs", "-r"}).status, 0);
    std::filesystem::remove_all(dir.file("docs"));
    // Restore writes the newest revisions back to their stored paths and recreates the deleted
    // folders.
    EXPECT_EQ(cli({"restore", vault}).status, 0);
    EXPECT_EQ(dir.read("docs/report.txt"), std::string(5000, 'r'));
    EXPECT_EQ(dir.read("docs/sub/photo.jpg"), "not really a picture");
    dir.write("docs/report.txt", "edited since");
    // A file that differs from its newest revision is kept, with status 1, unless --force is
    // given.
    const CliRun kept = cli({"restore", vault, "report.txt"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(dir.read("docs/report.txt"), "edited since");
    EXPECT_EQ(cli({"restore", vault, "report.txt", "--force"}).status, 0);
    EXPECT_EQ(dir.read("docs/report.txt"), std::string(5000, 'r'));
    EXPECT_EQ(cli({"restore", vault, "nothing.txt"}).status, 1);
}

TEST_F(CliTest, SyncPrintsItsLogLinesAndStoresChangedFiles) {
    ASSERT_EQ(cli({"add", vault, "docs", "-r"}).status, 0);
    dir.write("docs/report.txt", "new text");
    const CliRun run = cli({"sync", vault});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Synchronize Vault: " + vault + "\nAdded as Revision 2: " + dir.file("docs/report.txt") +
                           "\nUp to date: " + dir.file("docs/sub/photo.jpg") + "\n");
}

TEST_F(CliTest, StatAndLogShowTheVault) {
    ASSERT_EQ(cli({"add", vault, "docs", "-r"}).status, 0);
    // The statistics are read straight from the vault, and stat must print exactly the first four
    // lines, each ending in a newline.
    const auto lines = [&] {
        Connection connection;
        connection.open(vault);
        return vaultStatistics(connection.get());
    }();
    ASSERT_TRUE(lines);
    const CliRun stat = cli({"stat", vault});
    EXPECT_EQ(stat.status, 0);
    EXPECT_EQ(stat.out, (*lines)[0] + "\n" + (*lines)[1] + "\n" + (*lines)[2] + "\n" + (*lines)[3] + "\n");
    sqlite3* db = nullptr;
    sqlite3_open(vault.c_str(), &db);
    // The log output shows the second, first, fifth and fourth inserted values, separated by tabs;
    // the third value is not printed.
    sqlite3_exec(db, "insert into log values ('pc','2024-01-02 03:04:05','v','Open','ann')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const CliRun log = cli({"log", vault});
    EXPECT_EQ(log.status, 0);
    EXPECT_EQ(log.out, "2024-01-02 03:04:05\tpc\tann\tOpen\n");
}

TEST_F(CliTest, MissingOrForeignVaultsFailWithAMessage) {
    dir.write("text.ddb", "this is no database but a plain text file");
    // For each command, a missing file reports the system's message and a non-database file is
    // named as not a valid vault, both with status 1.
    for (const char* command : {"list", "stat", "log", "sync", "restore", "encrypt"}) {
        const CliRun missing = cli({command, dir.file("none.ddb")});
        EXPECT_EQ(missing.status, 1) << command;
        EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << command << missing.err;
        const CliRun foreign = cli({command, dir.file("text.ddb")});
        EXPECT_EQ(foreign.status, 1) << command;
        EXPECT_NE(foreign.err.find("text.ddb is not a valid vault."), std::string::npos) << command << foreign.err;
    }
    // create refuses a vault that already exists, which SetUp made.
    EXPECT_EQ(cli({"create", vault}).status, 1);
}

TEST_F(CliTest, AFolderGivenAsAVaultIsNamedForWhatItIs) {
    for (const char* name : {"folder.ddb", "folder.ddbs"}) {
        std::filesystem::create_directory(dir.file(name));
        const CliRun run = cli({"list", dir.file(name)});
        EXPECT_EQ(run.status, 1) << name;
        // The whole stderr is compared, including the program-name prefix and the final newline.
        EXPECT_EQ(run.err, "arkelon-cli: " + std::string(name) + " is a folder, not a vault.\n");
    }
}

TEST_F(CliTest, ARelativeVaultPathIsSynchronizedInFull) {
    ASSERT_EQ(cli({"add", "v.ddb", "docs/report.txt"}).status, 0);
    // ./v.ddb is turned into the full vault path in sync's first line of output.
    const CliRun sync = cli({"sync", "./v.ddb"});
    EXPECT_EQ(sync.status, 0);
    EXPECT_EQ(sync.out.substr(0, sync.out.find('\n')), "Synchronize Vault: " + vault);
}

TEST_F(CliTest, ListShowsControlCharactersEscapedOnOneLine) {
    dir.write("docs/two\nlines.txt", "text");
    ASSERT_EQ(cli({"add", vault, "docs/two\nlines.txt"}).status, 0);
    const CliRun list = cli({"list", vault});
    EXPECT_EQ(list.status, 0);
    // The newline inside the file name must be printed as \n, so the listing has exactly two line
    // ends.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;
    EXPECT_NE(list.out.find(dir.file("docs/two\\nlines.txt")), std::string::npos) << list.out;
}

TEST_F(CliTest, ListShowsTheRealSizeOfAFileOver2GiB) {
    // 3221225472 bytes is 3 × 1024³, beyond a 32-bit size. Divided by 1048576 it is shown as
    // 3072.0MB.
    test::insertItems(vault, {{"/media/film.mkv", 0, "x", 3221225472}});
    const CliRun list = cli({"list", vault});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("3072.0MB"), std::string::npos) << list.out;
}

TEST_F(CliTest, ANameThatIsNotUtf8IsRefusedWithItsReason) {
    // The byte 0xFF never occurs in valid UTF-8, so this file name can never be valid UTF-8.
    dir.write("docs/bad\xff.txt", "text");
    const CliRun add = cli({"add", vault, "docs/bad\xff.txt"});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("Its name is not valid UTF-8 text; rename the file first."), std::string::npos) << add.err;
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "0");
}

TEST_F(CliTest, TheLastRevisionNumberIsRefusedByAddAndSync) {
    const std::string report = dir.file("docs/report.txt");
    sqlite3* db = nullptr;
    sqlite3_open(vault.c_str(), &db);
    // The inserted row's revision is the largest 64-bit signed integer, so there is no next
    // revision number.
    sqlite3_exec(db,
                 ("insert into vault values ('" + report +
                  "','txt',1,'none',x'41','',9223372036854775807,'none','1','no','none',1,'report.txt')")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const CliRun add = cli({"add", vault, report});
    EXPECT_EQ(add.status, 1);
    EXPECT_NE(add.err.find("Its highest revision number is the last one a vault can hold."), std::string::npos)
        << add.err;
    const CliRun sync = cli({"sync", vault});
    EXPECT_EQ(sync.status, 1);
    // sync reports the failure on stdout and ends with status 1, and neither run adds a row.
    EXPECT_NE(sync.out.find("Synchronize failed. No revision number left. " + report), std::string::npos) << sync.out;
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "1");
}

TEST_F(CliTest, TwoAddsOfOneFolderAtOnceStoreEachFileOnce) {
    std::filesystem::create_directories(dir.file("many"));
    for (int k = 0; k < 30; ++k) dir.write("many/f" + std::to_string(k) + ".txt", std::string(3000 + k, 'm'));
    CliRun runs[2];
    // The two concurrent adds of the same 30 files must leave 30 rows, all at revision 1. A row
    // above revision 1 would mean one run stored a file again after the other run had already
    // stored it.
    std::thread other([&] { runs[1] = cli({"add", vault, "many", "-r"}); });
    runs[0] = cli({"add", vault, "many", "-r"});
    other.join();
    for (const CliRun& run : runs) EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "30");
    EXPECT_EQ(test::queryText(vault, "select count() from vault where revision<>1"), "0");
}

}  // namespace
}  // namespace arkelon
