#include "core/store/open_vault.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/store/change_log.h"
#include "core/store/statement.h"
#include "core/store/vault_queries.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/shown.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

class OpenVaultTest : public ::testing::Test {
protected:
    OpenVaultTest() {
        // Keeps each action name passed to the hook, so tests can check the order and that a
        // failed open records none.
        hooks.recordAction = [this](OpenVault&, std::string_view action) { actions.emplace_back(action); };
    }
    bool open(const std::string& path) {
        vault.path = path;
        // test::shown passes any message of the outcome to the scripted prompts and returns
        // whether it succeeded.
        return test::shown(prompts, openVaultFull(vault, progress, hooks));
    }
    // Removes write permission so that the open has to work read-only.
    void makeReadOnly(const std::string& path) { fs::permissions(path, fs::perms::owner_read | fs::perms::group_read); }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    VaultHooks hooks;
    std::vector<std::string> actions;
    OpenVault vault;
};

TEST_F(OpenVaultTest, EmptyValidVaultOpensAndRecordsOpenAndClose) {
    test::writeEmptyVault(dir.file("v.ddb"));
    ASSERT_TRUE(open(dir.file("v.ddb")));
    EXPECT_TRUE(vault.open);
    EXPECT_FALSE(vault.secure);
    EXPECT_EQ(vault.path, dir.file("v.ddb"));
    EXPECT_EQ(queryInteger(vault.connection.get(), "PRAGMA synchronous"), 2) << "FULL: a commit is on disk";
    // temp_store 2 is MEMORY, so sorts and temporary tables stay off disk.
    EXPECT_EQ(queryInteger(vault.connection.get(), "PRAGMA temp_store"), 2);
    closeVault(vault, hooks);
    EXPECT_FALSE(vault.connection);
    // openVaultFull records Open and closeVault records Close, one each.
    EXPECT_EQ(actions, (std::vector<std::string>{"Open", "Close"}));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(OpenVaultTest, TextFileNamedDdbIsNotAVault) {
    dir.write("x.ddb", "just some text, long enough to look like a file\n");
    EXPECT_FALSE(open(dir.file("x.ddb")));
    // The prompt names the file only, followed by five spaces; a failed open also clears
    // vault.path.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"x.ddb is not a valid vault.     "}));
    EXPECT_EQ(prompts.shown()[0].title, "Arkelon");
    EXPECT_EQ(vault.path, "");
    EXPECT_FALSE(vault.connection);
    EXPECT_TRUE(actions.empty());
}

TEST_F(OpenVaultTest, AFolderIsNamedForWhatItIs) {
    for (const char* name : {"folder.ddb", "folder.ddbs"}) {
        fs::create_directory(dir.file(name));
        EXPECT_FALSE(open(dir.file(name)));
        // Both extensions are tried, since a folder can carry either; each gets the error icon.
        EXPECT_EQ(prompts.shown().back().text, std::string(name) + " is a folder, not a vault.     ");
        EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
        EXPECT_EQ(vault.path, "");
        EXPECT_FALSE(vault.connection);
    }
    EXPECT_TRUE(actions.empty());
}

TEST_F(OpenVaultTest, ARelativePathIsHeldAndLoggedInFull) {
    test::writeEmptyVault(dir.file("v.ddb"));
    ChangeLog log;
    log.limit = 500;
    hooks.recordAction = recordingTo(log);
    const fs::path before = fs::current_path();
    // Runs from inside the temporary folder so './v.ddb' resolves there; the old folder is
    // restored before any ASSERT can return early.
    fs::current_path(dir.path());
    const bool opened = open("./v.ddb");
    fs::current_path(before);
    ASSERT_TRUE(opened);
    // vault.path holds the absolute path, not the relative text passed in.
    EXPECT_EQ(vault.path, dir.file("v.ddb"));
    closeVault(vault, hooks);
    // Every log row written for this vault names it by that same full path.
    EXPECT_EQ(test::queryText(dir.file("v.ddb"), "select group_concat(distinct vault) from log"), dir.file("v.ddb"));
}

TEST_F(OpenVaultTest, MissingFileFailsSilently) {
    EXPECT_FALSE(open(dir.file("gone.ddb")));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(vault.path, "");
    // Opening a missing file must not create it.
    EXPECT_FALSE(fs::exists(dir.file("gone.ddb")));
}

TEST_F(OpenVaultTest, SecureVaultWithoutItsOpenerFails) {
    test::writeEmptyVault(dir.file("s.ddbs"));
    // A .ddbs path with no openSecure hook fails and leaves secure unset.
    EXPECT_FALSE(open(dir.file("s.ddbs")));
    EXPECT_EQ(vault.path, "");
    EXPECT_FALSE(vault.secure);

    // The hook supplies the connection and the key itself; here it opens the file plainly and
    // reports failure through failedWith.
    hooks.openSecure = [](OpenVault& v) {
        v.key = "k";
        return v.connection.open(v.path) ? Outcome{} : failedWith();
    };
    ASSERT_TRUE(open(dir.file("s.ddbs")));
    EXPECT_TRUE(vault.secure);
    EXPECT_EQ(vault.key, "k");
    EXPECT_EQ(vaultWindowTitle(vault.secure), "Arkelon 2008 Pro - Blowfish 256-bit Encryption On");
    EXPECT_EQ(vaultWindowTitle(false), "Arkelon 2008 Pro - Blowfish 256-bit Encryption Off");
}

TEST_F(OpenVaultTest, SecurePathTest) {
    // The extension compares without regard to case, but a dot and a name before it are required:
    // '.ddbs' alone and '/addbs' both fail.
    EXPECT_TRUE(isSecureVaultPath("/a.DDBS"));
    EXPECT_FALSE(isSecureVaultPath(".ddbs"));
    EXPECT_FALSE(isSecureVaultPath("/a.ddb"));
    EXPECT_FALSE(isSecureVaultPath("/addbs"));
}

TEST_F(OpenVaultTest, OldSchemaGainsShortNamesOnce) {
    const std::string path = dir.file("old.ddb");
    test::writeOldSchemaVault(path);
    test::insertItems(path, {{"C:\\Docs\\Report.DOC", 0}, {"/home/u/Photo.JPG", 1}, {"NoFolder.TXT", 0}}, false);

    ASSERT_TRUE(open(path));
    // Conversion shows its status and then clears it with an empty text, plus one hold entry with
    // that text and 100.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Updating Vault Schema - Please wait...", ""}));
    EXPECT_EQ(progress.holds, (test::Holds{{"Updating Vault Schema - Please wait...", 100}}));
    EXPECT_FALSE(progress.waitCursor);
    closeVault(vault, hooks);
    // Each short name is the last path part after '/' or '\', lowercased; a name without a
    // separator is taken whole.
    EXPECT_EQ(test::queryText(path, "select group_concat(shortname, ',') from (select shortname from vault order by rowid)"),
              "report.doc,photo.jpg,nofolder.txt");

    progress.statuses.clear();
    ASSERT_TRUE(open(path));
    // A second open shows no status, so the conversion runs only once.
    EXPECT_TRUE(progress.statuses.empty());
}

TEST_F(OpenVaultTest, ReadOnlyOldSchemaIsRefused) {
    const std::string path = dir.file("old.ddb");
    test::writeOldSchemaVault(path);
    makeReadOnly(path);
    // Converting needs a write, so an old-schema file that can only be read is refused rather than
    // opened.
    EXPECT_FALSE(open(path));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"old.ddb must be converted to a new vault schema first.     "}));
    EXPECT_FALSE(vault.connection);
    EXPECT_FALSE(vault.open);
    EXPECT_EQ(vault.path, "");
}

TEST_F(OpenVaultTest, ReadOnlyCurrentVaultOpens) {
    test::writeEmptyVault(dir.file("v.ddb"));
    makeReadOnly(dir.file("v.ddb"));
    EXPECT_TRUE(open(dir.file("v.ddb")));
}

TEST_F(OpenVaultTest, ReopenSkipsValidationAndTheLog) {
    test::writeEmptyVault(dir.file("v.ddb"));
    ASSERT_TRUE(open(dir.file("v.ddb")));
    vault.connection.close();
    // The connection is closed directly, not through closeVault, so no Close is recorded, and
    // reopenVault records nothing either.
    ASSERT_TRUE(test::shown(prompts, reopenVault(vault, progress)));
    EXPECT_TRUE(vault.open);
    EXPECT_EQ(countItems(vault.connection.get()), 0);
    EXPECT_EQ(actions, (std::vector<std::string>{"Open"}));
}

class CreateVaultTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScriptedPrompts prompts;
};

TEST_F(CreateVaultTest, NewVaultReplacesAReadOnlyFile) {
    const std::string target = dir.file("new.ddb");
    dir.write("new.ddb", "old content");
    fs::permissions(target, fs::perms::owner_read);
    ASSERT_TRUE(test::shown(prompts, createVaultFromTemplate(target)));
    // 9216 bytes is the template's 9 pages of 1024, so the old content was fully replaced.
    EXPECT_EQ(fs::file_size(target), 9216u);
    // A single directory entry: no temporary file is left beside the new vault.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(test::queryText(target, "select count() from vault"), "0");
}

TEST_F(CreateVaultTest, VaultsMadeAtTheSameTimeDoNotShareTheirTemporaryFile) {
    std::vector<std::thread> makers;
    std::atomic<int> made{0};
    for (int t = 0; t < 4; ++t)
        makers.emplace_back([&, t] {
            // Each thread collects its own prompts.
            test::ScriptedPrompts own;
            for (int i = 0; i < 25; ++i)
                if (test::shown(own, createVaultFromTemplate(dir.file("v" + std::to_string(t) + "-" + std::to_string(i) + ".ddb"))))
                    ++made;
        });
    for (std::thread& maker : makers) maker.join();
    // 4 threads times 25 files make 100 creations, all of which must succeed with exactly 100
    // files left.
    EXPECT_EQ(made, 100);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 100);
}

TEST_F(CreateVaultTest, UnwritableTargetShowsTheSystemError) {
    EXPECT_FALSE(test::shown(prompts, createVaultFromTemplate(dir.file("no/such/folder/new.ddb"))));
    // The system's error text follows the fixed message after a newline.
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"Unable to create new Vault.     \nError: No such file or directory"}));
    fs::create_directory(dir.file("folder.ddb"));
    // A directory at the target path cannot be replaced, and the error says so.
    EXPECT_FALSE(test::shown(prompts, createVaultFromTemplate(dir.file("folder.ddb"))));
    EXPECT_EQ(prompts.texts().back(), "Unable to create new Vault.     \nError: Is a directory");
}

class CompactTest : public OpenVaultTest {};

TEST_F(CompactTest, CompactsInPlace) {
    test::writeEmptyVault(dir.file("v.ddb"));
    // A 200000-byte item, so that deleting it leaves many free pages.
    test::insertItems(dir.file("v.ddb"), {{"/a", 0, std::string(200000, 'z')}});
    ASSERT_TRUE(open(dir.file("v.ddb")));
    // The delete frees pages inside the file but keeps it at full size until compaction.
    Statement(vault.connection.get(), "delete from vault").execute();
    const auto before = fs::file_size(dir.file("v.ddb"));

    EXPECT_TRUE(compactVault(vault, progress));

    EXPECT_LT(fs::file_size(dir.file("v.ddb")), before);
    // Status names the file being optimized, then a cleanup step.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Optimizing v.ddb", "Cleaning up..."}));
}

}  // namespace
}  // namespace arkelon
