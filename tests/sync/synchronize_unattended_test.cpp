/*
 * Tests the unattended synchronize run from start to finish. The fixture writes an old-schema
 * vault and a task file naming an email and that vault, then hands the task file to runStartup
 * with stub services: a lock that is always acquired, a fixed screen, a fixed Linux system and
 * scripted prompts. The stub modes pass the scheduled run to the real synchronizeUnattended and
 * only record any other mode that is asked for. Each test then checks the vault with SQL queries
 * and checks the one "Sync" log left in the program folder.
 */
#include "sync/synchronize_unattended.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/program_folders.h"
#include "app/startup.h"
#include "platform/instance_lock.h"
#include "platform/screen_info.h"
#include "platform/system_info.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon::test {
namespace {

// Always reports Acquired, so startup never behaves as if another instance holds the lock.
struct FreeLock final : InstanceLock {
    LockResult acquire(std::string_view) override { return LockResult::Acquired; }
};

struct NormalScreen final : ScreenInfo {
    std::optional<int> logicalDpiY() const override { return 96; }
};

// Fixed answers keep the startup path the same whichever host runs the tests.
struct LinuxSystem final : SystemInfo {
    std::optional<VersionRecord> version() const override { return VersionRecord{PlatformId::Linux, 6, 1}; }
    std::string programPath() const override { return "/opt/arkelon/Arkelon"; }
    std::string temporaryPath() const override { return "/tmp/"; }
    std::string computerName() const override { return "host"; }
    std::string userName() const override { return "user"; }
};

// The scheduled run is the real one; the window modes only record that they were asked for.
struct HeadlessModes final : StartupModes {
    // Keeps references to the fixture's folders and filters, so both must outlive this object.
    HeadlessModes(const ProgramFolders& f, const std::vector<std::string>& filterList) : folders(f), filters(filterList) {}
    void synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vault, const std::string& email) override {
        arkelon::synchronizeUnattended(keys, vault, email, folders, filters);
    }
    void launchItemShortcut(const std::string& file) override { others.push_back("shortcut " + file); }
    void showHelpTopic(int topic) override { others.push_back("help " + std::to_string(topic)); }
    void runMainWindow(const std::string& vault) override { others.push_back("window " + vault); }

    const ProgramFolders& folders;
    const std::vector<std::string>& filters;
    std::vector<std::string> others;
};

// Every test starts from an old-schema vault; tests that need the current schema overwrite it with
// writeEmptyVault.
class ScheduledSynchronizeTest : public ::testing::Test {
protected:
    ScheduledSynchronizeTest() {
        std::filesystem::create_directories(dir.file("prog"));
        std::filesystem::create_directories(dir.file("src"));
        writeOldSchemaVault(vaultPath);
    }

    void runTask() {
        dir.write("prog/task.ini", "Email:someone@example.org\nVault:" + vaultPath + "\n");
        StartupServices services{lock, screen, system, prompts, modes};
        // The task file's path, in quotes, is the whole command line given to startup.
        runStartup("\"" + dir.file("prog/task.ini") + "\"", folders, services, filters);
    }

    std::vector<std::filesystem::path> syncLogs() const {
        std::vector<std::filesystem::path> found;
        // Only names made of "Sync", a digit-only date and time, and ".log" match, so the task
        // file and other leftovers in the folder are not counted.
        for (const auto& entry : std::filesystem::directory_iterator(folders.program()))
            if (std::regex_match(entry.path().filename().string(),
                                 std::regex(R"(Sync \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.log)")))
                found.push_back(entry.path());
        return found;
    }

    static std::string contentOf(const std::filesystem::path& path) {
        std::ostringstream text;
        // Binary mode, so newlines and trailing spaces are compared byte for byte.
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    TempDir dir;
    // The first test writes prog/Temp/left.tmp and checks it through folders.temp(), so the two
    // must name the same folder.
    ProgramFolders folders{dir.file("prog/Arkelon")};
    std::string vaultPath = dir.file("old.ddb");
    FreeLock lock;
    NormalScreen screen;
    LinuxSystem system;
    ScriptedPrompts prompts;
    std::vector<std::string> filters;
    // Declared after folders and filters, which it refers to, so they are built before it.
    HeadlessModes modes{folders, filters};
};

TEST_F(ScheduledSynchronizeTest, OldSchemaVaultIsUpgradedThenSynchronizedIntoASyncLog) {
    const std::string doc = dir.file("src/doc.txt");
    const std::string missing = dir.file("src/missing.txt");
    dir.write("src/doc.txt", "the document as it is now");
    // Both items are at revision 1, but the second is never written to disk, so its sync must
    // fail.
    insertItems(vaultPath, {{doc, 1}, {missing, 1}}, false);
    ensureFolder(folders.temp());
    // A leftover temp file that the run is expected to remove.
    dir.write("prog/Temp/left.tmp", "left over");

    runTask();

    // No window mode and no prompt: the whole run stayed unattended.
    EXPECT_TRUE(modes.others.empty());
    EXPECT_TRUE(prompts.shown().empty());
    // Revision 1 gets its shortname only through the schema upgrade.
    EXPECT_EQ(queryText(vaultPath, "select shortname from vault where revision=1 and name='" + doc + "'"), "doc.txt");
    EXPECT_EQ(queryText(vaultPath, "select keyword||'|'||shortname||'|'||type from vault where revision=2"),
              "Arkelon Synchronized|doc.txt|zip");
    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 1u);
    // Expected log: a header, then one line per item in vault order, with the missing file
    // reported as an error rather than stopping the run.
    EXPECT_EQ(contentOf(logs[0]), "Synchronize Vault: " + vaultPath + "\nAdded as Revision 2: " + doc +
                                      "\nSynchronize failed. Error: No such file or directory " + missing + "\n");
    EXPECT_FALSE(std::filesystem::exists(folders.temp() + "left.tmp"));
}

// With the vault read-only (0444) the upgrade cannot write, so nothing is synchronized and the
// item count stays at 1.
TEST_F(ScheduledSynchronizeTest, VaultThatCannotBeUpgradedLeavesOneLineWithoutEnd) {
    const std::string doc = dir.file("src/doc.txt");
    dir.write("src/doc.txt", "content");
    insertItems(vaultPath, {{doc, 1}}, false);
    ::chmod(vaultPath.c_str(), 0444);

    runTask();

    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 1u);
    // Only the upgrade message is written, ending in spaces and with no newline.
    EXPECT_EQ(contentOf(logs[0]), vaultPath + " must be converted to a new vault schema first.     ");
    EXPECT_EQ(queryText(vaultPath, "select count() from vault"), "1");
}

TEST_F(ScheduledSynchronizeTest, UserFiltersApplyToTheUnattendedPacking) {
    writeEmptyVault(vaultPath);
    const std::string doc = dir.file("src/doc.txt");
    dir.write("src/doc.txt", "stored as it is");
    insertItems(vaultPath, {{doc, 1}});
    // Compared with the zip type in the first test, the txt filter makes the item be stored as it
    // is.
    dir.write("prog/filter.ini", "Filter:txt\n");

    runTask();

    EXPECT_EQ(queryText(vaultPath, "select type from vault where revision=2"), "txt");
    ASSERT_EQ(syncLogs().size(), 1u);
}

// Enough items for several reading connections: the lines still come in the vault's order.
TEST_F(ScheduledSynchronizeTest, ManyItemsAreLoggedInOrder) {
    writeEmptyVault(vaultPath);
    std::vector<ItemKey> keys;
    std::string expected = "Synchronize Vault: " + vaultPath + "\n";
    // Every hundredth file (i = 0, 100, …, 600) is deleted after insertion: 7 failures, so 700 − 7
    // = 693 rows at revision 2.
    for (int i = 0; i < 700; ++i) {
        const std::string name = dir.file("src/f" + std::to_string(1000 + i) + ".txt");
        dir.write("src/f" + std::to_string(1000 + i) + ".txt", "content " + std::to_string(i));
        insertItems(vaultPath, {{name, 1}});
        keys.push_back({name, 1});
        expected += (i % 100 == 0 ? "Synchronize failed. Error: No such file or directory " : "Added as Revision 2: ") + name + "\n";
        if (i % 100 == 0) std::filesystem::remove(name);
    }

    // Called directly with an empty email and no filters, without going through startup.
    synchronizeUnattended(keys, vaultPath, "", folders, {});

    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(contentOf(logs[0]), expected);
    EXPECT_EQ(queryText(vaultPath, "select count() from vault where revision=2"), "693");
}

}  // namespace
}  // namespace arkelon::test
