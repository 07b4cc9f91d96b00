// import and share through the real tool, with their exit statuses. The tool runs from a
// copy in the test's folder, so its Temp folder is the test's own.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <filesystem>

#include "cli_fixture.h"
#include "terminal_run.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

using test::CliRun;

// Full path of a named file in the archive fixture folder given by ARKELON_ARCHIVE_FIXTURES.
std::string fixture(const std::string& name) { return std::string(ARKELON_ARCHIVE_FIXTURES) + "/" + name; }

class CliExchangeTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        fs::create_directory(dir.file("bin"));
        // run() starts this copy through tool, so the tool's own folder is bin inside the test
        // folder.
        fs::copy_file(ARKELON_CLI_PATH, tool.program);
        ASSERT_EQ(run({"create", vault}).status, 0);
        test::writeEmptyVault(source);
        // The source holds revisions 1 and 2 of /docs/a.txt and revision 1 of /docs/b.txt, each
        // with a keyword and label that rows() prints.
        test::insertItems(source, {{"/docs/a.txt", 1, "AAA", 3, "Work", "about a", "red"},
                                   {"/docs/a.txt", 2, "AAB", 3, "Work", "a again", "blue"},
                                   {"/docs/b.txt", 1, "BBB", 3, "none", "b", "none"}});
        test::insertCategories(source, {"Work"});
        sqlite3* db = nullptr;
        sqlite3_open(source.c_str(), &db);
        // The content as the files themselves, with their true checksums, as sound rows are.
        sqlite3_exec(db, "update vault set type = 'txt', checksum = case cast(content as text) when 'AAA' then "
                         "'1721774503' when 'AAB' then '4289290269' else '3603074439' end", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        dir.write("bin/Arkelon.ini", "Change Logs:500\n");
    }

    // Runs the copied program instead of the build's own.
    CliRun run(const std::vector<std::string>& arguments) { return cli(arguments, tool); }

    // Ordering by name and revision makes two vaults with the same rows give the same text, for
    // example "/docs/b.txt|1|b|none" for a single row.
    std::string rows(const std::string& path) {
        return test::queryText(path, "select group_concat(name || '|' || revision || '|' || keyword || '|' || label, "
                                     "';') from (select * from vault order by name, revision)");
    }

    test::ChildSettings tool{dir.file("bin/arkelon-cli")};
    // Imports from archives store their entries under this path, so expected names start with it.
    std::string temp = dir.file("bin/Temp") + "/";
    std::string source = dir.file("source.ddb");
};

TEST_F(CliExchangeTest, ImportFromAVaultCopiesTheChosenRowsAndLogsTheSource) {
    // The bare name b.txt selects /docs/b.txt.
    const CliRun some = run({"import", vault, source, "b.txt"});
    EXPECT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(rows(vault), "/docs/b.txt|1|b|none");
    // The log entry names the source by its file name only.
    EXPECT_EQ(test::queryText(vault, "select count() from log where action='Imported items from: source.ddb'"), "1");
    const CliRun all = run({"import", vault, source});
    EXPECT_EQ(all.status, 1);  // b.txt is there already
    EXPECT_NE(all.err.find("Revision #1 of b.txt is exactly the same. File will not be imported."), std::string::npos)
        << all.err;
    // Despite that failure, both revisions of a.txt came in, so the two vaults now hold the same
    // rows.
    EXPECT_EQ(rows(vault), rows(source));
    // All three imported rows have category none, including the ones filed under Work in the
    // source.
    EXPECT_EQ(test::queryText(vault, "select count() from vault where category='none'"), "3");
    const CliRun missing = run({"import", vault, source, "nothing.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nothing.txt is not in the source."), std::string::npos);
}

TEST_F(CliExchangeTest, ImportRefusesTheVaultItselfUnderAnotherName) {
    const std::string before = dir.read("v.ddb");
    // Seen from the test folder, ./bin/../v.ddb is another spelling of the vault itself, and it
    // must be recognised as the same file.
    const CliRun same = run({"import", vault, "./bin/../v.ddb"});
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.err.find("The vault can not be the same as your current vault."), std::string::npos) << same.err;
    // Nothing was imported.
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "0");
}

TEST_F(CliExchangeTest, ImportFromArchivesStoresOnlyWhatIsSafeAndSaysWhatWasNot) {
    const CliRun hostile = run({"import", vault, fixture("rar5_hostile.rar")});
    EXPECT_EQ(hostile.status, 1);
    // Entries that would land outside the Temp folder, a link and a name made of dots are each
    // refused by name, and the summary counts them.
    for (const std::string line : {"Unable to extract: ../../evil.txt.", "Unable to extract: /abs/evil.txt.",
                                   "Unable to extract: link.", "Unable to extract: dots/...", "Imported 1, not imported 4."})
        EXPECT_NE(hostile.err.find(line), std::string::npos) << line << "\n" << hostile.err;
    // The one entry that could be stored is named by its place in the Temp folder.
    EXPECT_EQ(rows(vault), temp + "ok.txt|1|none|none");
    const CliRun rar = run({"import", vault, fixture("rar4.rar"), "docs/readme.txt"});
    EXPECT_EQ(rar.status, 0) << rar.err;
    EXPECT_EQ(test::queryText(vault, "select count() from vault where name=" + std::string("'") + temp +
                                         "docs/readme.txt'"),
              "1");
    // The docs folder made while extracting docs/readme.txt is gone once the import ends.
    EXPECT_FALSE(fs::exists(temp + "docs"));
    const CliRun zip = run({"import", vault, fixture("tricky.zip"), "Folder/File.txt"});
    EXPECT_EQ(zip.status, 0) << zip.err;
    const CliRun locked = run({"import", vault, fixture("rar5_hdrenc.rar")});
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("This Rar Archive is password protected."), std::string::npos);
    // The file has a .rar name but holds plain text, and it is refused as not a valid archive.
    dir.write("text.rar", "no archive");
    const CliRun text = run({"import", vault, "text.rar"});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.err.find("text.rar: Not a valid RAR archive."), std::string::npos) << text.err;
}

TEST_F(CliExchangeTest, ImportOfADamagedRowImportsTheSoundOnesAndFails) {
    sqlite3* db = nullptr;
    sqlite3_open(source.c_str(), &db);
    // Revision 2 of a.txt gets bytes that no longer match its stored checksum.
    sqlite3_exec(db, "update vault set content = x'414158' where name = '/docs/a.txt' and revision = 2", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    const CliRun damaged = run({"import", vault, source});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("Unable to import a.txt. Its content does not match its checksum."), std::string::npos)
        << damaged.err;
    EXPECT_NE(damaged.err.find("Imported 2, not imported 1."), std::string::npos) << damaged.err;
    // a.txt revision 1 and b.txt were imported and the bad revision was left out. The vault then
    // passes verify.
    EXPECT_EQ(rows(vault), "/docs/a.txt|1|about a|red;/docs/b.txt|1|b|none");
    EXPECT_EQ(run({"verify", vault}).status, 0);
}

// Anything but a regular file is refused before it is read: a pipe would never end.
TEST_F(CliExchangeTest, SourcesThatAreNoFilesAreRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(dir.file("pipe.ddb").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe.zip").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe.rar").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder.zip"));
    test::ChildSettings quick = tool;
    // A short deadline makes a hang on a pipe show up as timedOut instead of stalling the suite.
    quick.deadline = std::chrono::seconds(20);
    for (const std::string name : {"pipe.ddb", "pipe.zip", "pipe.rar", "folder.zip"}) {
        // Calls cli directly, with the copied tool's settings plus the deadline.
        const CliRun refused = cli({"import", vault, dir.file(name)}, quick);
        EXPECT_FALSE(refused.timedOut) << name;
        EXPECT_EQ(refused.status, 1) << name;
        // The message names the path, then gives the reason on the next line.
        EXPECT_EQ(refused.err, "arkelon-cli: Unable to open " + dir.file(name) + ".\nError: Not a regular file\n")
            << name;
    }
    dir.write("key", "Pipe0Key77\n");
    // encrypt refuses the pipe as well, but its message puts the reason on the same line after a
    // colon.
    const CliRun encrypt = cli({"encrypt", dir.file("pipe.ddb"), "--key-file", "key"}, quick);
    EXPECT_FALSE(encrypt.timedOut);
    EXPECT_EQ(encrypt.status, 1);
    EXPECT_EQ(encrypt.err, "arkelon-cli: Unable to open " + dir.file("pipe.ddb") + ": Error: Not a regular file\n");
}

TEST_F(CliExchangeTest, SourcesThatCannotBeReadSaySoAndFail) {
    const std::string archive = dir.file("good.zip");
    int error = 0;
    // A real zip built with libzip supplies intact bytes for the cut and damaged cases below.
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const std::string text(4000, 'z');
    zip_file_add(zip, "z.txt", zip_source_buffer(zip, text.data(), text.size(), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    const std::string whole = dir.read("good.zip");
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    // Each case is a source that cannot be read: an empty file, the first half of the zip, 3000
    // identical filler bytes, and plain text under a vault name.
    const Case cases[] = {
        {"empty.zip", "", "empty.zip is not a valid zip archive or was corrupted."},
        {"cut.zip", whole.substr(0, whole.size() / 2), "cut.zip is not a valid zip archive or was corrupted."},
        {"garbage.zip", std::string(3000, '\x5a'), "garbage.zip is not a valid zip archive or was corrupted."},
        {"text.ddb", "no database but a plain text file", "text.ddb is not a valid vault or was corrupted."},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        const CliRun refused = run({"import", vault, c.name});
        EXPECT_EQ(refused.status, 1) << c.name;
        // rfind from position 0 checks that stderr begins with the message.
        EXPECT_EQ(refused.err.rfind("arkelon-cli: " + c.message + "\n", 0), 0u) << c.name << "\n" << refused.err;
        // The refusal comes before any import starts, so no summary line is printed.
        EXPECT_EQ(refused.err.find("Imported"), std::string::npos) << c.name;
    }
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "0");
}

TEST_F(CliExchangeTest, ImportFromASecureVaultLeavesItByteIdentical) {
    dir.write("key", "Src0Key77\n");
    ASSERT_EQ(run({"encrypt", source, "--key-file", "key"}).status, 0);
    const std::string before = dir.read("source.ddbs");
    // A key file that does not exist makes the import fail.
    const CliRun wrong = run({"import", vault, source + "s", "--source-key-file", "absent"});
    EXPECT_EQ(wrong.status, 1);
    const CliRun imported = run({"import", vault, source + "s", "--source-key-file", "key"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "3");
    // Reading with the key left the secure file byte-identical.
    EXPECT_EQ(dir.read("source.ddbs"), before);
    // No plain copy of the source exists under its unencrypted name.
    EXPECT_FALSE(fs::exists(source));
}

// Joins all thirteen columns of each matching row, in order of name and revision. The default
// condition 1 takes every row.
std::string allColumns(const std::string& path, const std::string& where = "1") {
    return test::queryText(path, "select group_concat(name || type || size || keyword || hex(content) || date || "
                                 "revision || category || checksum || scanned || label || regsize || shortname, ';') "
                                 "from (select * from vault where " + where + " order by name, revision)");
}

class CliShareTest : public CliExchangeTest {
protected:
    void SetUp() override {
        CliExchangeTest::SetUp();
        // The shared rows come from a vault whose rows the import copied as they are.
        std::filesystem::copy_file(source, dir.file("full.ddb"));
        // Unused exists in full, but no shared row uses it.
        test::insertCategories(full, {"Home", "Unused"});
        sqlite3* db = nullptr;
        // substr(name, 7) starts at the seventh character, so "/docs/a.txt" gets the short name
        // "a.txt".
        sqlite3_open(full.c_str(), &db);
        // Stored as they are under a checksum never known, the rows read back whole.
        sqlite3_exec(db, "update vault set category='Home' where name='/docs/b.txt'; "
                         "update vault set shortname = lower(substr(name, 7)), type='txt', checksum='0'",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        dir.write("key", "Share0Key9\n");
    }
    std::string full = dir.file("full.ddb");
};

TEST_F(CliShareTest, SharedRowsEqualTheirSourceColumnByColumnWithTheirCategoriesOnce) {
    // A bare file name and a full path both select rows.
    const CliRun shared = run({"share", full, "out.ddb", "a.txt", "/docs/b.txt"});
    EXPECT_EQ(shared.status, 0) << shared.err;
    const std::string out = dir.file("out.ddb");
    // Every column of all three shared rows matches the source.
    EXPECT_EQ(allColumns(out), allColumns(full));
    // Only the categories the shared rows use are copied, each once: Home for b.txt and Work for
    // a.txt, but not Unused.
    EXPECT_EQ(test::queryText(out, "select group_concat(category, ',') from (select * from categories order by 1)"),
              "Home,Work");
    // A name not in the vault makes the share fail, and no file is created.
    EXPECT_EQ(run({"share", full, "one.ddb", "missing.txt"}).status, 1);
    EXPECT_FALSE(fs::exists(dir.file("one.ddb")));
}

TEST_F(CliShareTest, TheOpenVaultIsNeverTheDestinationUnderAnyName) {
    // The first writable open adds the metadata index; after it the file must not change.
    ASSERT_EQ(run({"stat", full}).status, 0);
    const std::string before = dir.read("full.ddb");
    // The ./bin/.. spelling and the full path, with and without --force and --zip, all name
    // full.ddb itself.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"share", full, "./bin/../full.ddb", "a.txt"},
          std::vector<std::string>{"share", full, "./bin/../full.ddb", "a.txt", "--force"},
          std::vector<std::string>{"share", full, dir.file("full.ddb"), "a.txt", "--zip", "--force"}}) {
        const CliRun refused = run(arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("Source and Destination Vaults can not be the same."), std::string::npos)
            << refused.err;
    }
    // The refused shares left full.ddb byte for byte as it was.
    EXPECT_EQ(dir.read("full.ddb"), before);
}

TEST_F(CliShareTest, AnExistingFileIsReplacedOnlyWithForce) {
    // Each case gives the file the share actually writes. The encrypted share writes out.ddbs even
    // though out.ddb is given.
    const struct {
        std::vector<std::string> arguments;
        std::string written;
    } cases[] = {
        {{"share", full, "out.ddb", "a.txt"}, "out.ddb"},
        {{"share", full, "out.ddb", "a.txt", "--encrypt", "--share-key-file", "key"}, "out.ddbs"},
        {{"share", full, "a.zip", "b.txt", "--zip"}, "a.zip"},
    };
    for (const auto& c : cases) {
        // Puts a file with the text "kept" where the share would write.
        dir.write(c.written, "kept");
        std::vector<std::string> arguments = c.arguments;
        const CliRun refused = run(arguments);
        EXPECT_EQ(refused.status, 1) << c.written;
        // Without --force the share is refused with exactly this message, and the existing file is
        // untouched.
        EXPECT_EQ(refused.err, "arkelon-cli: " + c.written + " exists; add --force to replace it.\n");
        EXPECT_EQ(dir.read(c.written), "kept");
        arguments.push_back("--force");
        const CliRun forced = run(arguments);
        EXPECT_EQ(forced.status, 0) << forced.err;
        EXPECT_NE(dir.read(c.written), "kept");
        // Nothing is left beside it under a temporary name.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(c.written + "."), std::string::npos) << entry.path();
    }
    // The last plain share left out.ddb holding both revisions of a.txt.
    EXPECT_EQ(test::queryText(dir.file("out.ddb"), "select group_concat(name) from vault"), "/docs/a.txt,/docs/a.txt");
}

TEST_F(CliShareTest, ADamagedRevisionIsNamedWithItsFaultAndNotShared) {
    sqlite3* db = nullptr;
    sqlite3_open(full.c_str(), &db);
    // b.txt's checksum no longer matches its content.
    sqlite3_exec(db, "update vault set checksum='999' where name='/docs/b.txt'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const CliRun shared = run({"share", full, "out.ddb", "a.txt", "b.txt"});
    EXPECT_EQ(shared.status, 1);
    // Only the damaged file is named, together with its fault.
    EXPECT_EQ(shared.err, "arkelon-cli: Unable to share file: b.txt (its content does not match its checksum)\n");
    // The revisions of a.txt were still written, and the result passes verify.
    EXPECT_EQ(test::queryText(dir.file("out.ddb"), "select group_concat(name) from vault"), "/docs/a.txt,/docs/a.txt");
    const CliRun verified = run({"verify", dir.file("out.ddb")});
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
}

TEST_F(CliShareTest, AShareTheDiskCannotHoldLeavesNothingUnderItsNameAndCanBeRedone) {
    sqlite3* db = nullptr;
    sqlite3_open(full.c_str(), &db);
    // a.txt becomes 300,000 zero bytes, more than the file size limit set below allows.
    sqlite3_exec(db, "update vault set content=zeroblob(300000), size=300000, regsize=300000, checksum='0' where name='/docs/a.txt'", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    // The first writable open adds the metadata index; the share itself only reads the vault.
    ASSERT_EQ(run({"stat", full}).status, 0);
    for (const bool encrypt : {false, true}) {
        std::vector<std::string> arguments{"share", full, "out.ddb", "a.txt"};
        if (encrypt) arguments.insert(arguments.end(), {"--encrypt", "--share-key-file", "key"});
        const std::string written = encrypt ? "out.ddbs" : "out.ddb";
        // No file may grow past 200 KiB, as on a full disk.
        std::vector<std::string> limited{"-c", "trap '' XFSZ; ulimit -f 400; exec \"$0\" \"$@\"", tool.program};
        limited.insert(limited.end(), arguments.begin(), arguments.end());
        // The program started is /bin/sh, not the tool itself.
        const CliRun refused = test::runCli(limited, dir.path(), {"/bin/sh"});
        EXPECT_EQ(refused.status, 1) << written;
        EXPECT_NE(refused.err.find("Unable to create new Vault for sharing."), std::string::npos) << refused.err;
        // The failed share leaves no file under the name it would have written.
        EXPECT_FALSE(fs::exists(dir.file(written)));
        // Without the limit, the same share succeeds.
        const CliRun again = run(arguments);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_TRUE(fs::exists(dir.file(written)));
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(written + "."), std::string::npos) << entry.path();
    }
}

TEST_F(CliShareTest, EncryptedShareIsSecureFromTheStartAndNeverReplacesAnotherSecureVault) {
    const CliRun shared = run({"share", full, "out.ddb", "a.txt", "--encrypt", "--share-key-file", "key"});
    EXPECT_EQ(shared.status, 0) << shared.err;
    // The file named is the one written.
    EXPECT_EQ(shared.err, "arkelon-cli: Shared 2 revisions into out.ddbs.\n");
    EXPECT_FALSE(fs::exists(dir.file("out.ddb")));
    const std::string secure = dir.read("out.ddbs");
    // Neither the SQLite header nor a keyword appears as plain text in the written file.
    EXPECT_EQ(secure.find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(secure.find("about a"), std::string::npos);
    ASSERT_EQ(run({"decrypt", dir.file("out.ddbs"), "--key-file", "key"}).status, 0);
    // Decrypting gives back an out.ddb holding exactly the rows of a.txt from full.
    EXPECT_EQ(allColumns(dir.file("out.ddb")), allColumns(full, "name='/docs/a.txt'"));
    fs::remove(dir.file("out.ddb"));
    // out.ddb is removed so that only a secure file stands at the target name.
    dir.write("out.ddbs", "another secure vault");
    const CliRun again = run({"share", full, "out.ddb", "b.txt", "--encrypt", "--share-key-file", "key"});
    // Without --force, the existing secure file is not replaced.
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(dir.read("out.ddbs"), "another secure vault");
}

TEST_F(CliShareTest, TheNewKeyIsTypedTwiceOnTheTerminalAndTheFileWrittenIsNamed) {
    // The answers are given to the prompts in order. The first pair differs in its last character,
    // so the tool asks for the key again.
    const test::TerminalRun typed = test::runOnTerminal(tool.program, {"share", full, "out.ddb", "a.txt", "--encrypt"},
                                                      dir.path(),
                                                      {{"New key for out.ddbs: ", "Share0Key9"},
                                                       {"Type the key again: ", "Share0Key8"},
                                                       {"New key for out.ddbs: ", "Share0Key9"},
                                                       {"Type the key again: ", "Share0Key9"}});
    EXPECT_EQ(typed.status, 0) << typed.screen;
    // Each expected text is searched for from the end of the previous match, so they must appear
    // in this order.
    size_t at = 0;
    for (const std::string shown :
         {"New key for out.ddbs: \n", "Type the key again: \n",
          "arkelon-cli: The two keys you typed are different. Please type the key again.\n",
          "New key for out.ddbs: \n", "Type the key again: \n", "arkelon-cli: Shared 2 revisions into out.ddbs.\n"}) {
        at = typed.screen.find(shown, at);
        ASSERT_NE(at, std::string::npos) << shown << "\nin:\n" << typed.screen;
        at += shown.size();
    }
    // Never shown: echo was off.
    EXPECT_EQ(typed.screen.find("Share0Key"), std::string::npos);
    // The key file holds the key that was typed in the end, so decrypt succeeds with it.
    ASSERT_EQ(run({"decrypt", dir.file("out.ddbs"), "--key-file", "key"}).status, 0);
    EXPECT_EQ(allColumns(dir.file("out.ddb")), allColumns(full, "name='/docs/a.txt'"));
}

TEST_F(CliShareTest, ZipHoldsTheNewestRevisionUnderItsFileName) {
    dir.write("doc.txt", "first words\n");
    ASSERT_EQ(run({"add", full, "doc.txt"}).status, 0);
    dir.write("doc.txt", "newest words\n");
    ASSERT_EQ(run({"add", full, "doc.txt"}).status, 0);
    // The file is removed, so the zip can only be filled from the vault.
    fs::remove(dir.file("doc.txt"));
    const CliRun zipped = run({"share", full, "a.zip", "doc.txt", "--zip"});
    EXPECT_EQ(zipped.status, 0) << zipped.err;
    int error = 0;
    zip_t* archive = zip_open(dir.file("a.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 1);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "doc.txt");
    // 64 bytes is more than the 13-byte newest content, and zip_fread returns the number of bytes
    // actually read.
    char bytes[64] = {};
    zip_file_t* entry = zip_fopen_index(archive, 0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(zip_fread(entry, bytes, sizeof bytes))), "newest words\n");
    zip_fclose(entry);
    zip_discard(archive);
    // A zip share of two names is a usage error, status 2.
    EXPECT_EQ(run({"share", full, "two.zip", "a.txt", "b.txt", "--zip"}).status, 2);
}

}  // namespace
}  // namespace arkelon
