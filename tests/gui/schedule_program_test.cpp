// The scheduled synchronize through the real programs: arkelon-cli writes task.ini and the
// crontab line, and the line's own command runs Arkelon as cron would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/linux/flock_instance_lock.h"
#include "support/private_crontab.h"
#include "support/program_run.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon::test {
namespace {

namespace fs = std::filesystem;

std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

class ScheduleProgramTest : public ::testing::Test {
protected:
    ScheduleProgramTest() {
        fs::create_directories(folder);
        for (const auto& [from, to] : {std::pair{ARKELON_PATH, program}, std::pair{ARKELON_CLI_PATH, cli}}) {
            std::error_code linked;
            fs::create_hard_link(from, to, linked);
            if (linked) fs::copy_file(from, to);
        }
        fs::create_directories(dir.file("home"));
        dir.write("doc.txt", "the document");
        writeEmptyVault(vault);
        insertItems(vault, {{dir.file("doc.txt"), 1}});
    }

    std::vector<std::string> syncLogs() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("Sync ")) found.push_back(entry.path().string());
        return found;
    }

    // As cron starts a job: nothing of the session, the home folder as the working folder.
    // With `privateLock`, the run takes the single-instance lock in a folder of this test's own,
    // so that another test holding the user's lock meanwhile does not refuse it.
    ProgramRun runAsCron(const std::string& command, bool privateLock) const {
        std::vector<std::string> arguments{"-i", "HOME=" + dir.file("home"), "LOGNAME=root", "PATH=/usr/bin:/bin",
                                           "SHELL=/bin/sh"};
        if (privateLock) {
            fs::create_directories(dir.file("lock"));
            arguments.push_back("ARKELON_LOCK_DIR=" + dir.file("lock"));
        }
        for (const char* word : {"/bin/sh", "-c"}) arguments.emplace_back(word);
        arguments.push_back(command);
        return runProgram("/usr/bin/env", arguments, dir.file("home"));
    }

    TempDir dir;
    std::string folder = dir.file("prog dir it's") + "/";
    std::string program = folder + "Arkelon";
    std::string cli = folder + "arkelon-cli";
    std::string vault = dir.file("v.ddb");
};

TEST_F(ScheduleProgramTest, TheCrontabLineRunsTheSynchronizeAsCronWould) {
    PrivateCrontab crontab(dir);
    if (!crontab.unusableBecause().empty()) GTEST_SKIP() << crontab.unusableBecause();
    const std::vector<EnvironmentChange> env{{"ARKELON_CRONTAB", crontab.command()}};

    const ProgramRun scheduled = runProgram(cli, {"schedule", "v.ddb", "--weekly", "wed", "7:30"}, dir.path(), env);
    ASSERT_EQ(scheduled.status, 0) << scheduled.err;
    EXPECT_EQ(scheduled.out, "Arkelon Synchronize task was scheduled successfully.\n"
                             "The Synchronize task will run weekly, every Wednesday.\n");
    EXPECT_EQ(dir.read("prog dir it's/task.ini"), "Vault:" + vault + "\nHour:7\nMins:30\nRunt:1\nDays:3\n");
    const std::string table = crontab.table();
    const std::string fields = "30 7 * * 3 ";
    ASSERT_TRUE(table.starts_with(fields)) << table;
    EXPECT_EQ(table, fields + "'" + dir.file("prog dir it'\\''s/Arkelon") + "' '" +
                         dir.file("prog dir it'\\''s/task.ini") + "' >/dev/null 2>&1 # Arkelon Synchronize\n");

    const ProgramRun shown = runProgram(cli, {"schedule", "--show"}, dir.path(), env);
    EXPECT_NE(shown.out.find("Runs: weekly on Wednesday at 07:30\nCrontab: scheduled\n"), std::string::npos)
        << shown.out;

    const std::string command = table.substr(fields.size(), table.size() - fields.size() - 1);
    const ProgramRun fired = runAsCron(command, true);
    EXPECT_EQ(fired.status, 0) << fired.err;
    EXPECT_EQ(syncLogs().size(), 1u);

    const ProgramRun removed = runProgram(cli, {"schedule", "--remove"}, dir.path(), env);
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(crontab.table(), "");
    EXPECT_FALSE(fs::exists(folder + "task.ini"));
}

// A real cron daemon over the private spool fires our line as written; only its time fields
// are widened to every minute.
TEST_F(ScheduleProgramTest, ACronDaemonFiresTheLine) {
    PrivateCrontab crontab(dir);
    if (!crontab.unusableBecause().empty()) GTEST_SKIP() << crontab.unusableBecause();
    if (!fs::exists("/usr/sbin/cron")) GTEST_SKIP() << "the cron daemon is not installed";
    const ProgramRun scheduled = runProgram(cli, {"schedule", vault, "--monthly", "3"}, dir.path(),
                                            {{"ARKELON_CRONTAB", crontab.command()}});
    ASSERT_EQ(scheduled.status, 0) << scheduled.err;
    const std::string line = crontab.table();
    const std::string fields = "0 3 1 * * ";
    ASSERT_TRUE(line.starts_with(fields)) << line;
    fs::create_directories(dir.file("lock"));
    // A lock folder of the job's own, so that no other test's window can refuse it.
    ASSERT_TRUE(crontab.setTable("ARKELON_LOCK_DIR=" + dir.file("lock") + "\n* * * * * " + line.substr(fields.size())));

    const pid_t daemon = crontab.startDaemon(dir);
    ASSERT_GT(daemon, 0);
    // Cron fires as a minute turns; its clock is set a few seconds before one.
    for (int wait = 0; wait < 900 && syncLogs().empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(daemon, SIGTERM);
    ::waitpid(daemon, nullptr, 0);
    ASSERT_EQ(syncLogs().size(), 1u);
    const std::string log = dir.read(fs::relative(syncLogs().front(), dir.path()).string());
    EXPECT_TRUE(log.starts_with("Synchronize Vault: " + vault + "\n")) << log;
}

TEST_F(ScheduleProgramTest, RefusedSchedules) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"schedule", "v.ddb", "--daily", "24"}, "The time '24' is not HH or HH:MM"},
        {{"schedule", "v.ddb", "--daily", "7:60"}, "The time '7:60' is not HH or HH:MM"},
        {{"schedule", "v.ddb", "--weekly", "someday", "7"}, "The day 'someday' is not a weekday"},
        {{"schedule", "v.ddbs", "--daily", "7"}, "Only a plain vault (.ddb) can be scheduled."},
        {{"schedule", "v.ddb"}, "schedule needs exactly one of"},
        {{"schedule", "v.ddb", "--daily", "7", "--remove"}, "schedule needs exactly one of"},
    };
    for (const auto& each : cases) {
        const ProgramRun run = runProgram(cli, each.arguments, dir.path(), {{"ARKELON_CRONTAB", "/nonexistent"}});
        EXPECT_EQ(run.status, 2) << each.arguments.back();
        EXPECT_NE(run.err.find(each.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(folder + "task.ini"));
}

TEST_F(ScheduleProgramTest, WithoutCrontabTheSchedulerCannotStart) {
    const ProgramRun run =
        runProgram(cli, {"schedule", vault, "--daily", "7"}, dir.path(), {{"ARKELON_CRONTAB", "/nonexistent"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Unable to start Task Scheduler."), std::string::npos) << run.err;
}

// The lock lives where a desktop session and cron both find it, whatever their variables say.
TEST_F(ScheduleProgramTest, AnOpenWindowRefusesARunStartedByCron) {
    dir.write("prog dir it's/task.ini", "Vault:" + vault + "\n");
    ScopedEnvironment session;
    session.set("ARKELON_LOCK_DIR", std::nullopt);
    session.set("XDG_RUNTIME_DIR", dir.file("session"));
    session.set("QT_QPA_PLATFORM", "offscreen");
    fs::create_directories(dir.file("session"));
    fs::permissions(dir.file("session"), fs::perms(0700));
    const pid_t window = startProgram(program, {}, dir.path());
    ASSERT_GT(window, 0);
    bool held = false;
    for (int wait = 0; wait < 600 && !held; ++wait) {
        held = FlockInstanceLock().acquire("TMRQ") == LockResult::AlreadyHeld;
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ProgramRun refused;
    if (held) refused = runAsCron(shellWord(program) + " " + shellWord(folder + "task.ini"), false);
    ::kill(window, SIGKILL);
    ::waitpid(window, nullptr, 0);
    ASSERT_TRUE(held) << "the window never took the lock";
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Arkelon is already running on this PC."), std::string::npos) << refused.err;
    // Cron throws the output away: the log is all the user will ever see of this run.
    ASSERT_EQ(syncLogs().size(), 1u);
    EXPECT_EQ(dir.read(fs::relative(syncLogs().front(), dir.path()).string()),
              "Synchronize Vault: " + vault + "\nSynchronize failed. Arkelon is already running on this PC. " + vault +
                  "\n");
}

// Every task file run that cannot synchronize ends with a Sync log saying why, and never with
// the window in its place: under cron that window would hold the lock with nobody to close it.
TEST_F(ScheduleProgramTest, TaskRunsThatCannotSynchronizeLeaveASyncLogAndNoWindow) {
    const std::string task = folder + "task.ini";
    const std::string missing = dir.file("gone.ddb");
    const struct {
        std::string content;
        bool lockHeld;
        std::string log;
    } cases[] = {
        {"Vault:" + vault + "\n", true,
         "Synchronize Vault: " + vault + "\nSynchronize failed. Arkelon is already running on this PC. " + vault + "\n"},
        {"", false, "Synchronize failed. The task file names no vault. " + task + "\n"},
        {std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\xff\xfe\n\x01\x02", 16), false,
         "Synchronize failed. The task file names no vault. " + task + "\n"},
        {"Vault:" + missing + "\n", false,
         "Synchronize Vault: " + missing + "\nSynchronize failed. Error: No such file or directory " + missing + "\n"},
    };
    fs::create_directories(dir.file("lock"));
    ScopedEnvironment environment;
    environment.set("ARKELON_LOCK_DIR", dir.file("lock"));
    for (const auto& each : cases) {
        dir.write("prog dir it's/task.ini", each.content);
        std::optional<FlockInstanceLock> window;
        if (each.lockHeld) {
            window.emplace();
            ASSERT_EQ(window->acquire("TMRQ"), LockResult::Acquired);
        }
        // A display the window could use, were it to open one.
        const ProgramRun run = runProgram(program, {task}, dir.path(), {{"QT_QPA_PLATFORM", "offscreen"}},
                                          {.deadline = std::chrono::seconds(20)});
        window.reset();
        EXPECT_FALSE(run.timedOut) << "a window opened for: " << each.log;
        EXPECT_EQ(run.status, 1) << each.log << run.err;
        ASSERT_EQ(syncLogs().size(), 1u) << each.log;
        EXPECT_EQ(dir.read(fs::relative(syncLogs().front(), dir.path()).string()), each.log);
        fs::remove(syncLogs().front());
    }
}

// The Debian package's layout: the programs in a folder the user cannot write (here a
// read-only mount), the settings in the user's own folders. The line must start the program
// that is really there, and running it as cron would must synchronize.
TEST_F(ScheduleProgramTest, ASystemWideInstallSchedulesTheProgramItRuns) {
    PrivateCrontab crontab(dir);
    if (!crontab.unusableBecause().empty()) GTEST_SKIP() << crontab.unusableBecause();
    const std::string home = dir.file("home");
    const std::string readOnly = "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"";
    const ProgramRun scheduled = runProgram(
        "/usr/bin/unshare", {"-m", "sh", "-c", readOnly, folder, cli, "schedule", vault, "--daily", "7"}, dir.path(),
        {{"ARKELON_CRONTAB", crontab.command()}, {"HOME", home}, {"XDG_CONFIG_HOME", std::nullopt},
         {"XDG_DATA_HOME", std::nullopt}, {"XDG_CACHE_HOME", std::nullopt}});
    ASSERT_EQ(scheduled.status, 0) << scheduled.err;
    EXPECT_FALSE(fs::exists(folder + "task.ini"));
    EXPECT_EQ(dir.read("home/.config/arkelon/task.ini"), "Vault:" + vault + "\nHour:7\nMins:0\nRunt:0\nDays:0\n");
    const std::string table = crontab.table();
    const std::string fields = "0 7 * * * ";
    EXPECT_EQ(table, fields + "'" + dir.file("prog dir it'\\''s/Arkelon") + "' '" + home +
                         "/.config/arkelon/task.ini' >/dev/null 2>&1 # Arkelon Synchronize\n");
    ASSERT_TRUE(table.starts_with(fields)) << table;

    fs::create_directories(dir.file("lock"));
    const std::string command = table.substr(fields.size(), table.size() - fields.size() - 1);
    const ProgramRun fired = runProgram(
        "/usr/bin/unshare",
        {"-m", "sh", "-c", readOnly, folder, "/usr/bin/env", "-i", "HOME=" + home, "LOGNAME=root",
         "PATH=/usr/bin:/bin", "SHELL=/bin/sh", "ARKELON_LOCK_DIR=" + dir.file("lock"), "/bin/sh", "-c", command},
        home);
    EXPECT_EQ(fired.status, 0) << fired.err;
    EXPECT_TRUE(syncLogs().empty());
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(home + "/.local/share/arkelon"))
        if (entry.path().filename().string().starts_with("Sync ")) logs.push_back(entry.path().filename());
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = dir.read("home/.local/share/arkelon/" + logs[0]);
    EXPECT_TRUE(log.starts_with("Synchronize Vault: " + vault + "\n")) << log;
}

}  // namespace
}  // namespace arkelon::test
