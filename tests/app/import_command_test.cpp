// The Import dialog's logic on real files: sources listed, rows imported, the log shown and the
// window's list and change log updated.
#include "app/import_command.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "item_commands_fixture.h"
#include "support/child_deadline.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Joins the folder from the ARKELON_ARCHIVE_FIXTURES build macro with the name using a slash,
// giving the path of a checked-in archive used as an import source.
std::string fixture(const std::string& name) { return std::string(ARKELON_ARCHIVE_FIXTURES) + "/" + name; }

// Each case starts with two vaults: the open one at path, holding a single packed item, and
// other.ddb, holding one row, so importing from other.ddb lists exactly one row.
class ImportCommandTest : public test::ItemCommandsTest {
protected:
    void SetUp() override {
        // Name, bytes "mine", category "none", revision 1; its key later shows as the source path
        // plus "|1".
        store({{source("mine.txt"), "mine", "none", 1}});
        // load must follow store so the list cache reads the row just written.
        load();
        test::writeEmptyVault(other);
        test::insertItems(other, {{"/x/a.txt", 3, "AAA", 3, "Work", "about a", "red"}});
        // Stored as the file itself, checksum unknown: a sound row.
        sqlite3* db = nullptr;
        // The second vault is opened with plain SQLite and every row's type set to 'txt'; errors
        // from open and exec are not checked.
        sqlite3_open(other.c_str(), &db);
        sqlite3_exec(db, "update vault set type = 'txt'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string other = dir.file("other.ddb");
    // Sends the command's prompts, progress and log to the fixture's doubles through the context
    // and resultLog.
    ImportCommand command{context, resultLog};
};

// The other vault's row is listed under its short name, imported after one Yes and added to the
// window's list behind the open vault's own row, making the total 2. The confirmation here has one
// line, without the line about descriptions that archive imports add.
TEST_F(ImportCommandTest, VaultRowsAreListedImportedAndAppendedToTheList) {
    command.openSource(other);
    ASSERT_EQ(command.rows().size(), 1u);
    EXPECT_EQ(command.rows()[0].fileName, "a.txt");
    prompts.queue(Answer::Yes);
    EXPECT_TRUE(command.importRows({0}));
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"Do you want to import selected items into your current vault?     "});
    // The window's list and change log gain the import only through finishImport, after importRows
    // returns.
    finishImport(context, command);
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{source("mine.txt") + "|1", "/x/a.txt|3"}));
    EXPECT_EQ(state.list.total(), 2);
    EXPECT_EQ(logActions(), "Imported items from: other.ddb");
}

TEST_F(ImportCommandTest, TheOpenVaultUnderAnotherNameIsRefused) {
    // "sub" must exist so the path can be resolved through it on disk; sub/.. then leads back to
    // v.ddb, the open vault, spelled differently.
    fs::create_directory(dir.file("sub"));
    command.openSource(dir.path() + "sub/../v.ddb");
    EXPECT_TRUE(command.rows().empty());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The vault can not be the same as your current vault.     "});
}

TEST_F(ImportCommandTest, ArchiveProblemsGoToTheImportLog) {
    // The archive lists five entries; importing all of them yields one shown log of four lines and
    // a single stored item, ok.txt at revision 1 under the Temp folder.
    command.openSource(fixture("rar5_hostile.rar"));
    ASSERT_EQ(command.rows().size(), 5u);
    prompts.queue(Answer::Yes);
    EXPECT_TRUE(command.importRows({0, 1, 2, 3, 4}));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Import Log");
    EXPECT_EQ(resultLog.shown[0].lines.size(), 4u);
    ASSERT_EQ(command.imported().items.size(), 1u);
    EXPECT_EQ(command.imported().items[0].row.rowKey, folders.temp() + "ok.txt|1");
    // The same command opens a second source; the password message is the last prompt text.
    command.openSource(fixture("rar4_hdrenc.rar"));
    EXPECT_EQ(prompts.texts().back(), "This Rar Archive is password protected.     ");
}

// A source that is no regular file is refused at once, before anything waits on it; a source
// that cannot be read says so.
TEST_F(ImportCommandTest, SourcesThatCannotBeReadAreToldInOneMessage) {
    // Opening a named pipe for reading can block until a writer appears, so the open runs under
    // exitCodeWithin with a 20-second limit, and the lambda returns 0 only when the single message
    // and the empty row list both match. A blocked open therefore cannot produce the expected 0.
    ASSERT_EQ(::mkfifo(dir.file("pipe.ddb").c_str(), 0600), 0);
    const std::optional<int> piped = test::exitCodeWithin(std::chrono::seconds(20), [&] {
        command.openSource(dir.file("pipe.ddb"));
        const std::vector<std::string> expected{"Unable to open " + dir.file("pipe.ddb") +
                                                ".     \nError: Not a regular file"};
        return prompts.texts() == expected && command.rows().empty() ? 0 : 1;
    });
    EXPECT_EQ(piped, std::optional<int>(0));
    // 3000 'Z' bytes named .zip are taken as a zip and rejected, with an "Error:" line in the
    // message; the plain text named .ddb is rejected as a vault with a one-line message.
    dir.write("garbage.zip", std::string(3000, 'Z'));
    dir.write("text.ddb", "no database but a plain text file");
    command.openSource(dir.file("garbage.zip"));
    command.openSource(dir.file("text.ddb"));
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"garbage.zip is not a valid zip archive or was corrupted.     \n"
                                        "Error: Not a zip archive",
                                        "text.ddb is not a valid vault or was corrupted.     "}));
    EXPECT_TRUE(command.rows().empty());
}

// A big archive takes a while to list: its entries count on the bar and the status line as they
// are read, folders only on the bar; the bar is gone once the list is there.
TEST_F(ImportCommandTest, ArchivesAreListedWithTheirProgress) {
    // archive: the source to list; statuses: every status text in order; count: the entries the
    // bar counts, folders included.
    struct Case {
        std::string archive;
        std::vector<std::string> statuses;
        int count;
    };
    // For tricky.zip the status line starts with the header, names entries 2 to 7 with their place
    // in the list of 7 and ends with "". The first entry appears on the bar only, so rows = 8
    // statuses minus header and blank = 6. The rar archive names entries without numbers: 4
    // statuses give 2 rows out of 3 counted entries.
    const Case cases[] = {
        {fixture("tricky.zip"),
         {"Loading Zip Archive: tricky.zip", "Loading 2 ( file.txt ) from a list of 7...",
          "Loading 3 ( File.txt ) from a list of 7...", "Loading 4 ( evil.txt ) from a list of 7...",
          "Loading 5 ( evil.txt ) from a list of 7...", "Loading 6 ( dir\\win.txt ) from a list of 7...",
          "Loading 7 ( ünïcode.txt ) from a list of 7...", ""},
         7},
        {fixture("rar5.rar"), {"Loading Rar Archive: rar5.rar", "Loading docs/readme.txt", "Loading hello.txt", ""}, 3},
    };
    for (const Case& c : cases) {
        test::ScriptedProgress own;
        command.useProgress(&own);
        command.openSource(c.archive);
        EXPECT_EQ(own.statuses, c.statuses) << c.archive;
        EXPECT_EQ(own.range, std::make_pair(0, c.count)) << c.archive;
        ASSERT_FALSE(own.positions.empty());
        // The bar reaches count before its final reset to 0.
        EXPECT_EQ(own.positions[own.positions.size() - 2], c.count) << c.archive;
        EXPECT_EQ(own.positions.back(), 0);
        EXPECT_FALSE(own.barVisible);
        EXPECT_EQ(command.rows().size(), static_cast<size_t>(c.statuses.size() - 2)) << c.archive;
    }
    EXPECT_TRUE(progress.statuses.empty()) << "the main window's status line stays as it was";
}

// Entries that land on one Temp path meet the questions of a file added by hand; content stored
// already is told in the log, and an empty entry in a box.
TEST_F(ImportCommandTest, ArchiveEntriesTakeTheRevisionQuestions) {
    // Three entries share the short name x.txt in different folders and all map to the same Temp
    // path, so later ones meet the revision questions; e.txt is empty.
    const std::string archive = dir.file("same.zip");
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // Sizes 1, 2, 3 and 0 bytes, so the regsize in each revision shows which entry was stored.
    static const char* const kEntries[][2] = {{"a/x.txt", "1"}, {"b/x.txt", "22"}, {"c/x.txt", "333"}, {"e.txt", ""}};
    for (const auto& [name, bytes] : kEntries)
        ASSERT_GE(zip_file_add(zip, name, zip_source_buffer(zip, bytes, std::strlen(bytes), 0), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);

    // An entry's vault name is the Temp folder plus its bare file name, with the archive folders
    // dropped.
    const std::string stored = folders.temp() + "x.txt";
    const std::string replace = "x.txt is already in the vault. Do you want to replace it?     \n"
                                "Yes - replace it. No - add as another revision. Cancel - do not add at all.     ";
    const std::string another = "x.txt is already in the vault. Do you want to add it as another version?     \n"
                                "Yes - add as another revision. No - do not add at all.     ";
    // rows: entries chosen; answers: queued in order; asked: the prompts expected in this step;
    // log: lines of the shown import log, empty when none is shown.
    struct Step {
        std::vector<int> rows;
        std::vector<Answer> answers;
        std::vector<std::string> asked;
        std::string revisions;  // revision:regsize of the stored name
        std::vector<std::string> log;
    };
    const std::string question = "Do you want to import selected items into your current vault?     \n"
                                 "Item descriptions, labels and categories will not be imported.     ";
    // Step 1 stores a/x.txt as revision 1 (1 byte). Step 2: Yes to replace puts b/x.txt (2 bytes)
    // in revision 1. Step 3: No to replace adds a/x.txt as revision 2 (1 byte), and No to the
    // other question leaves c/x.txt out. Step 4: b/x.txt equals revision 1 and is logged by its
    // archive path without a question; e.txt gets the empty-file box and is not stored.
    const Step steps[] = {
        {{0}, {Answer::Yes}, {question}, "1:1", {}},
        {{1}, {Answer::Yes, Answer::Yes}, {question, replace}, "1:2", {}},
        {{0, 2}, {Answer::Yes, Answer::No, Answer::No}, {question, replace, another}, "1:2,2:1", {}},
        {{1, 3}, {Answer::Yes}, {question, "File is empty.     "}, "1:2,2:1",
         {"Revision #1 of b/x.txt is exactly the same.     "}},
    };
    for (const Step& step : steps) {
        // A new command lists the archive again for each step, while the vault keeps what earlier
        // steps stored.
        ImportCommand import(context, resultLog);
        import.openSource(archive);
        ASSERT_EQ(import.rows().size(), 4u);
        // Prompt texts build up across steps, so only those added after this count are compared.
        const size_t before = prompts.texts().size();
        resultLog.shown.clear();
        for (Answer answer : step.answers) prompts.queue(answer);
        EXPECT_TRUE(import.importRows(step.rows));
        const std::vector<std::string> texts = prompts.texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()), step.asked);
        EXPECT_EQ(test::queryText(path, "select group_concat(revision||':'||regsize) from (select * from vault where "
                                        "name='" + stored + "' order by revision)"),
                  step.revisions);
        EXPECT_EQ(resultLog.shown.empty() ? std::vector<std::string>{} : resultLog.shown[0].lines, step.log);
        finishImport(context, import);
    }
    // The empty entry never became a row.
    EXPECT_EQ(test::queryText(path, "select count() from vault where name='" + folders.temp() + "e.txt'"), "0");
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{source("mine.txt") + "|1", stored + "|1", stored + "|2"}));
}

// Escape after a chosen entry of a zip: nothing is stored while the question is open; Yes keeps
// what was stored and names every entry, No imports them all.
TEST_F(ImportCommandTest, EscapeHoldsAZipImportWhileAskedAndYesNamesEveryEntry) {
    // 200 entries, with Escape reported on the 50th progress poll.
    constexpr size_t kEntries = 200;
    constexpr size_t kEscapeAfter = 50;
    const std::string cancelQuestion = "Do you want to cancel importing files?     ";
    // Yes answers the cancel question by cancelling; No lets the import go on.
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        const std::string prefix = answer == Answer::Yes ? "y" : "n";
        SCOPED_TRACE(prefix);
        const std::string archive = dir.file(prefix + ".zip");
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        std::vector<std::string> bytes;
        bytes.reserve(kEntries);
        for (size_t i = 0; i < kEntries; ++i) {
            // Each entry is 20000 copies of one letter followed by its index, so no two entries
            // share content and none is logged as already stored.
            bytes.push_back(std::string(20000, static_cast<char>('a' + i % 26)) + std::to_string(i));
            // Numbering from 100 gives y100..y299 and n100..n299; the "like" count with the prefix
            // counts only this pass's entries.
            const std::string name = prefix + std::to_string(100 + i) + ".txt";
            ASSERT_GE(zip_file_add(zip, name.c_str(), zip_source_buffer(zip, bytes.back().data(), bytes.back().size(), 0), 0),
                      0);
        }
        ASSERT_EQ(zip_close(zip), 0);
        const std::string count = "select count() from vault where name like '" + folders.temp() + prefix + "%'";

        ImportCommand import(context, resultLog);
        import.openSource(archive);
        ASSERT_EQ(import.rows().size(), kEntries);
        std::vector<int> all;
        for (size_t i = 0; i < kEntries; ++i) all.push_back(static_cast<int>(i));
        resultLog.shown.clear();
        size_t polls = 0;
        // Equality, not >=, makes Escape true on the 50th poll alone.
        progress.escapeWhen = [&] { return ++polls == kEscapeAfter; };
        std::string storedWhenAsked;
        prompts.onAsk = [&](std::string_view text) {
            if (text == cancelQuestion) storedWhenAsked = test::queryText(path, count);
        };
        // The first Yes confirms the import; the second answer goes to the cancel question.
        prompts.queue(Answer::Yes);
        prompts.queue(answer);
        EXPECT_TRUE(import.importRows(all));
        prompts.onAsk = nullptr;
        progress.escapeWhen = nullptr;
        EXPECT_EQ(prompts.texts().back(), cancelQuestion);

        // With No, all 200 entries are stored and no log is shown.
        if (answer == Answer::No) {
            EXPECT_EQ(test::queryText(path, count), std::to_string(kEntries));
            EXPECT_TRUE(resultLog.shown.empty());
            EXPECT_EQ(import.imported().items.size(), kEntries);
            continue;
        }
        EXPECT_EQ(test::queryText(path, count), storedWhenAsked);
        const size_t stored = std::stoul(storedWhenAsked);
        // The count taken at the question must be at most 50, the poll on which Escape came.
        EXPECT_LE(stored, kEscapeAfter);
        EXPECT_EQ(import.imported().items.size(), stored);
        ASSERT_EQ(resultLog.shown.size(), 1u);
        const std::vector<std::string>& lines = resultLog.shown[0].lines;
        // The log has one line per entry: "Imported: name." for each stored entry, "Unable to
        // import name. Cancelled." for the others.
        ASSERT_EQ(lines.size(), kEntries);
        for (size_t i = 0; i < kEntries; ++i) {
            const std::string name = prefix + std::to_string(100 + i) + ".txt";
            const bool inVault = test::queryText(path, "select count() from vault where name='" + folders.temp() + name + "'") == "1";
            // Entries from index 50 onward must not have been stored.
            if (i >= kEscapeAfter) {
                EXPECT_FALSE(inVault) << name;
            }
            const std::string line = inVault ? "Imported: " + name + "." : "Unable to import " + name + ". Cancelled.";
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
    }
}

}  // namespace
}  // namespace arkelon
