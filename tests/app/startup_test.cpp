/*
 * Drives runStartup with a fake lock, screen and system and a recording set of modes, and checks
 * which mode it picks for its one argument and what it refuses first. Each start builds a fresh
 * StartupServices over the fixture's fakes, so a test changes a fake's field and starts again
 * against the same prompts, folders and filter list. A held or failed lock, a DPI other than 96
 * and an unsupported system record each show a message and run none of synchronizeUnattended,
 * launchItemShortcut or runMainWindow. The task file, a shortcut file and a vault path pick those
 * three modes in turn. The returned exit status is checked, and so is the Sync log that a failed
 * task run leaves in the test folder.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ports/instance_lock.h"
#include "core/ports/screen_info.h"
#include "core/ports/system_info.h"
#include "core/settings/program_folders.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Records the name asked for and answers with `result`; `why` is what problem() reports, and an
// empty one adds no extra line to the startup error.
struct FakeLock final : InstanceLock {
    LockResult result = LockResult::Acquired;
    std::string name;
    std::string why;
    LockResult acquire(std::string_view n) override {
        name = n;
        return result;
    }
    std::string problem() const override { return why; }
};

// Reported vertical logical DPI; nullopt stands for no screen, which skips the resolution check.
struct FakeScreen final : ScreenInfo {
    std::optional<int> dpi = 96;
    std::optional<int> logicalDpiY() const override { return dpi; }
};

// The default Linux 6.1 record is accepted; the tests swap in a WindowsNT record or none at all to
// see a refusal.
struct FakeSystem final : SystemInfo {
    std::optional<VersionRecord> record = VersionRecord{PlatformId::Linux, 6, 1};
    std::optional<VersionRecord> version() const override { return record; }
    std::string programPath() const override { return "/opt/arkelon/Arkelon"; }
    std::string temporaryPath() const override { return "/tmp/"; }
    std::string computerName() const override { return "host"; }
    std::string userName() const override { return "user"; }
};

// Records each mode call as a short line so tests can compare order and argument, and keeps the
// e-mail passed to synchronizeUnattended; `done` is what every mode returns.
struct RecordingModes final : StartupModes {
    std::vector<std::string> calls;
    std::string email;
    bool done = true;  // what every mode answers
    bool synchronizeUnattended(const std::string& vault, const std::string& e) override {
        calls.push_back("sync " + vault);
        email = e;
        return done;
    }
    bool launchItemShortcut(const std::string& file) override {
        calls.push_back("shortcut " + file);
        return done;
    }
    void showHelpTopic(int topic) override { calls.push_back("help " + std::to_string(topic)); }
    bool runMainWindow(const std::string& vault) override {
        calls.push_back("window " + vault);
        return done;
    }
};

class StartupTest : public ::testing::Test {
protected:
    // Builds StartupServices anew on each call over the same fakes and returns runStartup's exit
    // status.
    int start(const std::string& argument) {
        StartupServices services{lock, display, system, prompts, modes};
        return runStartup(argument, folders, services, filters);
    }
    std::vector<std::string> calls() const { return modes.calls; }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    FakeLock lock;
    FakeScreen display;
    FakeSystem system;
    test::ScriptedPrompts prompts;
    RecordingModes modes;
    std::vector<std::string> filters;
};

TEST_F(StartupTest, SecondStartIsRefusedBeforeAnyMode) {
    // With the lock held elsewhere, every kind of argument (none, a task file, a shortcut, a
    // vault) is stopped before its mode, each with one error box.
    lock.result = LockResult::AlreadyHeld;
    dir.write("task.ini", "Vault:" + dir.file("v.ddb") + "\n");
    for (const std::string& argument : {std::string(), dir.file("task.ini"), dir.file("item.dat"), dir.file("v.ddb")}) {
        start(argument);
    }
    EXPECT_TRUE(calls().empty());
    ASSERT_EQ(prompts.shown().size(), 4u);
    EXPECT_EQ(prompts.shown()[0].text, "Arkelon is already running on this PC.     ");
    EXPECT_EQ(prompts.shown()[0].title, "Arkelon");
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    EXPECT_EQ(lock.name, "TMRQ");
}

TEST_F(StartupTest, LockThatCannotBeMadeEndsWithTheStartupError) {
    lock.result = LockResult::Failed;
    start("");
    // The second failure carries a problem text, which is appended on its own line after the fixed
    // error.
    lock.why = "/tmp/arkelon-1000 belongs to another user.";
    start("");
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "An error occurred during startup.     \nError: Unable to create mutex.     ",
                                   "An error occurred during startup.     \nError: Unable to create mutex.     \n"
                                   "/tmp/arkelon-1000 belongs to another user."}));
    EXPECT_TRUE(calls().empty());
}

TEST_F(StartupTest, WrongDisplayResolutionShowsHelpAtTheFunctionKeys) {
    display.dpi = 120;
    start("");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "Display DPI must be set to: Normal size (96 DPI).      ");
    EXPECT_EQ(prompts.shown()[0].title, "Display Setup");
    EXPECT_EQ(calls(), (std::vector<std::string>{"help 17"}));
    // The temp folder exists even after this refusal, so folder setup comes before the DPI check.
    EXPECT_TRUE(std::filesystem::is_directory(folders.temp()));
}

TEST_F(StartupTest, NoScreenSkipsTheResolutionCheck) {
    display.dpi = std::nullopt;
    start("");
    // Without a screen the main window still runs, with no vault named.
    EXPECT_EQ(calls(), (std::vector<std::string>{"window "}));
}

TEST_F(StartupTest, UnsupportedSystemIsRefused) {
    // A WindowsNT record and a missing record both get the same requirements message, and no mode
    // runs.
    for (auto record : {std::optional<VersionRecord>{VersionRecord{PlatformId::WindowsNT, 6, 1}},
                        std::optional<VersionRecord>{}}) {
        system.record = record;
        start("");
    }
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text, "Minimum Requirements: 2000/XP/2003/Vista.    ");
    EXPECT_EQ(prompts.shown()[0].title, "OS Requirements");
    EXPECT_TRUE(calls().empty());
}

TEST_F(StartupTest, VaultArgumentOpensTheMainWindowOnIt) {
    // Surrounding quotes are stripped from a vault argument; a drive-letter path is not taken as a
    // vault and opens the window on none.
    start("\"/home/u/vv.ddb\"");
    start("C:\\v.ddb");
    EXPECT_EQ(calls(), (std::vector<std::string>{"window /home/u/vv.ddb", "window "}));
}

TEST_F(StartupTest, ScheduledRunSynchronizesTheTaskVaultThenEmptiesTemp) {
    const std::string vault = dir.file("v.ddb");
    // filter.ini sits beside the task file, yet an unattended run leaves the filters empty, shows
    // no prompt and clears what was left in Temp.
    dir.write("task.ini", "Email:me@example.org\nVault:" + vault + "\n");
    dir.write("filter.ini", "Filter:doc\n");
    std::filesystem::create_directory(folders.temp());
    dir.write("Temp/left.zip", "x");

    start(dir.file("task.ini"));

    EXPECT_EQ(calls(), (std::vector<std::string>{"sync " + vault}));
    EXPECT_EQ(modes.email, "me@example.org");
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp/left.zip")));
    EXPECT_TRUE(filters.empty());
    EXPECT_TRUE(prompts.shown().empty());
}

// Scripts and cron tell from the status whether the run did what it was asked.
TEST_F(StartupTest, ExitStatusSaysWhetherTheRunDidItsWork) {
    dir.write("task.ini", "Vault:" + dir.file("v.ddb") + "\n");
    // One row per start: argument, lock answer, screen DPI, what the chosen mode returns, and the
    // expected exit status.
    struct Case {
        std::string argument;
        LockResult lock;
        std::optional<int> dpi;
        bool modeDone;
        int status;
    };
    // A vault argument with no screen still counts as done when the window reports success; a mode
    // returning false, any lock refusal or 120 DPI gives kExitNotDone.
    const std::vector<Case> cases{
        {"", LockResult::Acquired, 96, true, kExitDone},
        {dir.file("vv.ddb"), LockResult::Acquired, std::nullopt, true, kExitDone},
        {dir.file("task.ini"), LockResult::Acquired, 96, true, kExitDone},
        {dir.file("item.dat"), LockResult::Acquired, 96, true, kExitDone},
        {"", LockResult::Acquired, std::nullopt, false, kExitNotDone},  // no display for the window
        {dir.file("task.ini"), LockResult::Acquired, 96, false, kExitNotDone},  // the vault did not open
        {dir.file("item.dat"), LockResult::Acquired, 96, false, kExitNotDone},
        {dir.file("task.ini"), LockResult::AlreadyHeld, 96, true, kExitNotDone},
        {"", LockResult::Failed, 96, true, kExitNotDone},
        {"", LockResult::Acquired, 120, true, kExitNotDone},
    };
    for (const Case& c : cases) {
        lock.result = c.lock;
        display.dpi = c.dpi;
        modes.done = c.modeDone;
        EXPECT_EQ(start(c.argument), c.status) << c.argument << " lock " << static_cast<int>(c.lock);
    }
    // Puts the fakes back to a passing start so that only the missing system record accounts for
    // the not-done status.
    lock.result = LockResult::Acquired;
    display.dpi = 96;
    system.record = std::nullopt;
    EXPECT_EQ(start(""), kExitNotDone);
}

TEST_F(StartupTest, EveryTaskFileAndAShortcutRunWithoutWindow) {
    // Only the lower-case name task.ini, quoted or not and even in a folder that does not exist,
    // or the shortcut item.dat runs without a window; Task.ini, a vault, a drive-letter path and
    // an empty argument do not.
    for (const std::string& argument : {dir.file("task.ini"), "\"" + dir.file("task.ini") + "\"",
                                        dir.file("none/task.ini"), dir.file("item.dat")})
        EXPECT_TRUE(runsWithoutWindow(argument)) << argument;
    for (const std::string& argument :
         {std::string(), dir.file("Task.ini"), dir.file("v.ddb"), std::string("C:\\v.ddb")})
        EXPECT_FALSE(runsWithoutWindow(argument)) << argument;
}

// A scheduled run that does not synchronize never opens the window instead, and leaves a Sync
// log saying why: cron keeps nothing else of it.
TEST_F(StartupTest, ATaskRunThatCannotSynchronizeLeavesASyncLogAndNoWindow) {
    const std::string vault = dir.file("v.ddb");
    const std::string task = dir.file("task.ini");
    // Each case gives the task file's content or none, the lock answer, the Sync log expected and
    // the one message expected. An empty file and ten raw bytes both read as naming no vault, a
    // .ddbs vault is refused and a missing file gives the system error. With the lock held the log
    // already begins with the Synchronize Vault line, so the task is read before the lock refuses
    // it, and the message shown is the padded dialog text.
    const struct {
        std::optional<std::string> content;  // none: no task file
        LockResult lock;
        std::string log;
        std::string told;
    } cases[] = {
        {"", LockResult::Acquired, "Synchronize failed. The task file names no vault. " + task + "\n",
         "The task file names no vault. " + task},
        {std::string("\x7f" "ELF\x02\x01\0\0\xff\xfe", 10), LockResult::Acquired,
         "Synchronize failed. The task file names no vault. " + task + "\n",
         "The task file names no vault. " + task},
        {"Vault:" + dir.file("s.ddbs") + "\n", LockResult::Acquired,
         "Synchronize failed. A secure vault is never synchronized unattended. " + task + "\n",
         "A secure vault is never synchronized unattended. " + task},
        {std::nullopt, LockResult::Acquired,
         "Synchronize failed. Error: No such file or directory " + task + "\n",
         "Error: No such file or directory " + task},
        {"Vault:" + vault + "\n", LockResult::AlreadyHeld,
         "Synchronize Vault: " + vault + "\nSynchronize failed. Arkelon is already running on this PC. " + vault +
             "\n",
         "Arkelon is already running on this PC.     "},
    };
    // Removing the task file first means the no-file case really has none.
    for (const auto& each : cases) {
        std::filesystem::remove(task);
        if (each.content) dir.write("task.ini", *each.content);
        lock.result = each.lock;
        // Counts the prompts so far so that only this run's messages are compared; each run adds
        // exactly one.
        const size_t told = prompts.texts().size();
        EXPECT_EQ(start(task), kExitNotDone) << each.log;
        EXPECT_TRUE(calls().empty()) << each.log;
        const std::vector<std::string> texts = prompts.texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(told), texts.end()),
                  std::vector<std::string>{each.told});
        std::vector<std::string> logs;
        // The Sync log is found by its name prefix in the test folder itself; the rest of its name
        // is not checked.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("Sync ")) logs.push_back(entry.path().filename());
        ASSERT_EQ(logs.size(), 1u) << each.log;
        EXPECT_EQ(dir.read(logs[0]), each.log);
        // Deleting this case's log lets the next case find exactly one.
        std::filesystem::remove(dir.file(logs[0]));
    }
}

TEST_F(StartupTest, AnotherSpellingOfTheTaskFileOpensTheWindowWithNoVault) {
    dir.write("Task.ini", "Vault:" + dir.file("v.ddb") + "\n");
    // The task file is matched by its exact lower-case name, so Task.ini is treated as neither a
    // task nor a vault.
    start(dir.file("Task.ini"));
    EXPECT_EQ(calls(), (std::vector<std::string>{"window "}));
}

TEST_F(StartupTest, ShortcutFileLaunchesTheItemAndForgetsFilters) {
    dir.write("filter.ini", "Filter:doc\n");
    // A shortcut run drops the filters that filter.ini held.
    start(dir.file("item.dat"));
    EXPECT_EQ(calls(), (std::vector<std::string>{"shortcut " + dir.file("item.dat")}));
    EXPECT_TRUE(filters.empty());
}

TEST_F(StartupTest, VaultArgumentKeepsTheFiltersItRead) {
    dir.write("filter.ini", "Filter:doc\n");
    // A vault argument loads filter.ini into the caller's filter list.
    start(dir.file("vv.ddb"));
    EXPECT_EQ(filters, (std::vector<std::string>{"doc"}));
}

}  // namespace
}  // namespace arkelon
