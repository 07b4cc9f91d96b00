/*
 * Runs the scheduled synchronize from start to finish through runStartup, using a task file that
 * names the vault and an email address. The ports are fixed: a lock that is always acquired, a 96
 * dpi screen, a Linux system record and scripted prompts. The run goes through HeadlessModes,
 * which calls synchronizeVaultFile and keeps its problems. The tests check the schema upgrade of
 * an old vault, the revision 2 rows, and the exact text and number of Sync logs. They also check
 * that leftovers in Temp are removed, and that logs written in the same second get distinct
 * numbered names.
 */
#include "core/ops/synchronize_unattended.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/startup.h"
#include "core/ops/sync_log.h"
#include "core/ports/instance_lock.h"
#include "core/ports/screen_info.h"
#include "core/ports/system_info.h"
#include "core/settings/program_folders.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon::test {
namespace {

// Always acquired, so startup never finds another running instance.
struct FreeLock final : InstanceLock {
    LockResult acquire(std::string_view) override { return LockResult::Acquired; }
};

struct NormalScreen final : ScreenInfo {
    std::optional<int> logicalDpiY() const override { return 96; }
};

struct LinuxSystem final : SystemInfo {
    std::optional<VersionRecord> version() const override { return VersionRecord{PlatformId::Linux, 6, 1}; }
    std::string programPath() const override { return "/opt/arkelon/Arkelon"; }
    std::string temporaryPath() const override { return "/tmp/"; }
    std::string computerName() const override { return "host"; }
    std::string userName() const override { return "user"; }
};

// The scheduled run is the real one; the window modes only record that they were asked for.
struct HeadlessModes final : StartupModes {
    HeadlessModes(const ProgramFolders& f, const std::vector<std::string>& filterList) : folders(f), filters(filterList) {}
    bool synchronizeUnattended(const std::string& vault, const std::string& email) override {
        const UnattendedResult result = synchronizeVaultFile(vault, email, folders, filters);
        problems = result.problems;
        return result.synchronized;
    }
    bool launchItemShortcut(const std::string& file) override {
        others.push_back("shortcut " + file);
        return true;
    }
    void showHelpTopic(int topic) override { others.push_back("help " + std::to_string(topic)); }
    bool runMainWindow(const std::string& vault) override {
        others.push_back("window " + vault);
        return true;
    }

    // References to fixture members, which are declared before modes and so outlive it.
    const ProgramFolders& folders;
    const std::vector<std::string>& filters;
    std::vector<std::string> others;
    std::vector<std::string> problems;
};

class ScheduledSynchronizeTest : public ::testing::Test {
protected:
    // Starts from an old-schema vault; tests that need the current schema overwrite it with
    // writeEmptyVault.
    ScheduledSynchronizeTest() {
        std::filesystem::create_directories(dir.file("prog"));
        std::filesystem::create_directories(dir.file("src"));
        writeOldSchemaVault(vaultPath);
    }

    int runTask() {
        // The task file names the email and the vault; its quoted path is the whole command line
        // given to runStartup.
        dir.write("prog/task.ini", "Email:someone@example.org\nVault:" + vaultPath + "\n");
        StartupServices services{lock, screen, system, prompts, modes};
        return runStartup("\"" + dir.file("prog/task.ini") + "\"", folders, services, filters);
    }

    // Sorted by name, so that "Sync <date> (2).log" follows its first.
    std::vector<std::filesystem::path> syncLogs() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folders.program()))
            if (std::regex_match(entry.path().filename().string(),
                                 std::regex(R"(Sync \d{4}-\d\d-\d\d \d\d-\d\d-\d\d( \(\d+\))?\.log)")))
                found.push_back(entry.path());
        // Shorter names sort first, then by text. This puts the unnumbered log before " (2)", and
        // " (2)" before " (10)", which plain text order would not.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.string().size() != b.string().size() ? a.string().size() < b.string().size() : a < b;
        });
        return found;
    }

    static std::string contentOf(const std::filesystem::path& path) {
        std::ostringstream text;
        // Read in binary so the "\n" endings are compared as written.
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    TempDir dir;
    // Built from a program path inside prog: the tests treat prog as program(), where logs go, and
    // prog/Temp as temp().
    ProgramFolders folders{dir.file("prog/Arkelon")};
    std::string vaultPath = dir.file("old.ddb");
    FreeLock lock;
    NormalScreen screen;
    LinuxSystem system;
    ScriptedPrompts prompts;
    std::vector<std::string> filters;
    // Declared last so its references bind to folders and filters, which are already built.
    HeadlessModes modes{folders, filters};
};

TEST_F(ScheduledSynchronizeTest, OldSchemaVaultIsUpgradedThenSynchronizedIntoASyncLog) {
    const std::string doc = dir.file("src/doc.txt");
    const std::string missing = dir.file("src/missing.txt");
    dir.write("src/doc.txt", "the document as it is now");
    // Two revision 1 items: one file exists on disk and one does not.
    insertItems(vaultPath, {{doc, 1}, {missing, 1}}, false);
    ensureFolder(folders.temp());
    dir.write("prog/Temp/left.tmp", "left over");

    EXPECT_EQ(runTask(), kExitDone);

    EXPECT_TRUE(modes.others.empty());
    EXPECT_TRUE(prompts.shown().empty());
    // The upgrade filled in the short name of the old revision 1 row.
    EXPECT_EQ(queryText(vaultPath, "select shortname from vault where revision=1 and name='" + doc + "'"), "doc.txt");
    EXPECT_EQ(queryText(vaultPath, "select keyword||'|'||shortname||'|'||type from vault where revision=2"),
              "Arkelon Synchronized|doc.txt|zip");
    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 1u);
    // The log has one header line and then one line per item in vault order: the stored one, then
    // the missing one with its error.
    EXPECT_EQ(contentOf(logs[0]), "Synchronize Vault: " + vaultPath + "\nAdded as Revision 2: " + doc +
                                      "\nSynchronize failed. Error: No such file or directory " + missing + "\n");
    // The run also empties the Temp folder.
    EXPECT_FALSE(std::filesystem::exists(folders.temp() + "left.tmp"));
}

TEST_F(ScheduledSynchronizeTest, VaultThatCannotBeUpgradedLeavesOneLineWithoutEnd) {
    const std::string doc = dir.file("src/doc.txt");
    dir.write("src/doc.txt", "content");
    insertItems(vaultPath, {{doc, 1}}, false);
    ::chmod(vaultPath.c_str(), 0444);

    EXPECT_EQ(runTask(), kExitNotDone);

    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 1u);
    // The log is a single padded line without a final newline, and the vault keeps its one row.
    EXPECT_EQ(contentOf(logs[0]), vaultPath + " must be converted to a new vault schema first.     ");
    EXPECT_EQ(queryText(vaultPath, "select count() from vault"), "1");
}

TEST_F(ScheduledSynchronizeTest, UserFiltersApplyToTheUnattendedPacking) {
    writeEmptyVault(vaultPath);
    const std::string doc = dir.file("src/doc.txt");
    dir.write("src/doc.txt", "stored as it is");
    insertItems(vaultPath, {{doc, 1}});
    // The filter.ini line makes txt files stay unpacked, so revision 2 gets type "txt" instead of
    // the "zip" seen with no filters.
    dir.write("prog/filter.ini", "Filter:txt\n");

    runTask();

    EXPECT_EQ(queryText(vaultPath, "select type from vault where revision=2"), "txt");
    ASSERT_EQ(syncLogs().size(), 1u);
}

TEST_F(ScheduledSynchronizeTest, VaultWithoutItemsGetsNoLog) {
    writeEmptyVault(vaultPath);
    ensureFolder(folders.temp());
    dir.write("prog/Temp/left.tmp", "left over");
    // With no items there is nothing to log, yet Temp is still cleared and the run counts as done.
    EXPECT_EQ(runTask(), kExitDone);
    EXPECT_TRUE(syncLogs().empty());
    EXPECT_FALSE(std::filesystem::exists(folders.temp() + "left.tmp"));
}

// A run that could not compare anything still leaves its record, and says so in its status.
TEST_F(ScheduledSynchronizeTest, VaultThatCannotBeOpenedLeavesAFailureLog) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Opened only by the locked case and released at the end of its iteration.
    sqlite3* holder = nullptr;
    const std::vector<Case> cases{
        {"missing", [&] { std::filesystem::remove(vaultPath); }},
        {"corrupt", [&] { dir.write("old.ddb", std::string(4096, 'x')); }},
        {"folder", [&] {
             std::filesystem::remove(vaultPath);
             std::filesystem::create_directory(vaultPath);
         }},
        {"locked", [&] {
             // Another program in the middle of writing: nobody may read until it is done.
             ASSERT_EQ(sqlite3_open(vaultPath.c_str(), &holder), SQLITE_OK);
             // An exclusive transaction in SQLite keeps every other connection from reading until
             // it ends.
             ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a fresh vault holding one item and with no old logs, then make
        // breaks the vault.
        std::filesystem::remove_all(vaultPath);
        writeEmptyVault(vaultPath);
        insertItems(vaultPath, {{dir.file("src/doc.txt"), 1}});
        for (const auto& log : syncLogs()) std::filesystem::remove(log);
        c.make();

        EXPECT_EQ(runTask(), kExitNotDone);

        const auto logs = syncLogs();
        ASSERT_EQ(logs.size(), 1u);
        const std::string text = contentOf(logs[0]);
        const std::string header = "Synchronize Vault: " + vaultPath + "\n";
        ASSERT_TRUE(text.starts_with(header)) << text;
        const std::string failure = text.substr(header.size());
        EXPECT_TRUE(failure.starts_with("Synchronize failed. ")) << failure;
        EXPECT_TRUE(failure.ends_with(" " + vaultPath + "\n")) << failure;
        // The failure is exactly one line, and the same text, without its newline, is the run's
        // only problem.
        EXPECT_EQ(std::count(failure.begin(), failure.end(), '\n'), 1);
        ASSERT_EQ(modes.problems.size(), 1u);
        EXPECT_EQ(modes.problems[0] + "\n", failure);
        // The lock is released before the next case, which removes and rewrites the vault.
        if (holder) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            holder = nullptr;
        }
    }
}

TEST_F(ScheduledSynchronizeTest, LogsOfOneSecondNeverReplaceEachOther) {
    const std::time_t when = std::time(nullptr);
    const std::string first = syncLogFilePath(folders, when);
    // An earlier log already holds the unnumbered name for this second.
    dir.write("prog/" + std::filesystem::path(first).filename().string(), "an earlier run\n");

    std::vector<std::thread> runs;
    for (int i = 0; i < 8; ++i)
        runs.emplace_back([&, i] { EXPECT_FALSE(writeSyncLog(folders, when, "run " + std::to_string(i) + "\n").path.empty()); });
    for (auto& run : runs) run.join();

    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 9u);
    EXPECT_EQ(logs[0].string(), first);
    EXPECT_EQ(contentOf(logs[0]), "an earlier run\n");
    // The second name drops ".log" (4 characters) from the first and appends " (2).log".
    EXPECT_EQ(logs[1].string(), first.substr(0, first.size() - 4) + " (2).log");
    std::vector<std::string> texts;
    for (size_t i = 1; i < logs.size(); ++i) texts.push_back(contentOf(logs[i]));
    // Threads finish in any order, so the texts are sorted before comparing them with run 0 to 7.
    std::sort(texts.begin(), texts.end());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(texts[static_cast<size_t>(i)], "run " + std::to_string(i) + "\n");
}

TEST_F(ScheduledSynchronizeTest, UnwritableLogFolderIsTold) {
    const std::string folder = dir.file("prog/missing/Arkelon");
    const SyncLogFile log = writeSyncLog(ProgramFolders(folder), std::time(nullptr), "text\n");
    // A missing parent folder gives an empty path and the error text instead of a file.
    EXPECT_TRUE(log.path.empty());
    EXPECT_EQ(log.error, "Error: No such file or directory");
}

// Enough items for several reading connections: the lines still come in the vault's order.
TEST_F(ScheduledSynchronizeTest, ManyItemsAreLoggedInOrder) {
    writeEmptyVault(vaultPath);
    std::vector<ItemKey> keys;
    std::string expected = "Synchronize Vault: " + vaultPath + "\n";
    // Names f1000 to f1699 all have the same length, so name order matches insertion order.
    for (int i = 0; i < 700; ++i) {
        const std::string name = dir.file("src/f" + std::to_string(1000 + i) + ".txt");
        dir.write("src/f" + std::to_string(1000 + i) + ".txt", "content " + std::to_string(i));
        insertItems(vaultPath, {{name, 1}});
        keys.push_back({name, 1});
        // Every hundredth file (i = 0, 100, ..., 600, seven files) is deleted and logged as
        // failed, so 700 - 7 = 693 files get revision 2.
        expected += (i % 100 == 0 ? "Synchronize failed. Error: No such file or directory " : "Added as Revision 2: ") + name + "\n";
        if (i % 100 == 0) std::filesystem::remove(name);
    }

    // Called directly with the keys in vault order, an empty email and no filters.
    synchronizeUnattended(keys, vaultPath, "", folders, {});

    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(contentOf(logs[0]), expected);
    EXPECT_EQ(queryText(vaultPath, "select count() from vault where revision=2"), "693");
}

}  // namespace
}  // namespace arkelon::test
