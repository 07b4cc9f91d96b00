// task.ini and the scheduler's task kept in step, over a scheduler double.
#include "core/ops/schedule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/program_folders.h"
#include "support/recording_scheduler.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

using test::RecordingScheduler;

// Each task.ini text with the trigger it must give; an out-of-range or missing value falls back to
// 19:00, frequency 0 and weekday 0, and Hour:0 falls back too.
TEST(TaskSettings, ValuesCronRefusesFallBack) {
    const struct {
        std::string text;
        int hour, minute, frequency, weekday;
    } cases[] = {
        {"Vault:/v.ddb\nHour:7\nMins:30\nRunt:1\nDays:3\n", 7, 30, 1, 3},
        {"Hour:24\nMins:60\nRunt:3\nDays:7\n", 19, 0, 0, 0},
        {"Hour:0\nMins:-1\nRunt:-1\nDays:-1\n", 19, 0, 0, 0},
        {"Hour:5\r\nHour:6\r\nDays:6\r\n", 6, 0, 0, 6},  // a later line wins
    };
    test::TempDir dir;
    for (const auto& each : cases) {
        dir.write("task.ini", each.text);
        const auto read = readTaskSettings(dir.file("task.ini"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->trigger.hour, each.hour) << each.text;
        EXPECT_EQ(read->trigger.minute, each.minute) << each.text;
        EXPECT_EQ(static_cast<int>(read->trigger.frequency), each.frequency) << each.text;
        EXPECT_EQ(read->trigger.weekday, each.weekday) << each.text;
    }
    // A vault path of over 700 characters must come back whole.
    const std::string longVault = "/" + std::string(700, 'd') + "/v.ddb";
    dir.write("task.ini", "Vault:" + longVault + "\r\n");
    EXPECT_EQ(readTaskSettings(dir.file("task.ini"))->vault, longVault);
    // A missing file gives no settings at all rather than defaults.
    EXPECT_FALSE(readTaskSettings(dir.file("none.ini")));
}

// The program lies at prog/Arkelon, and task.ini is written beside it in prog; the constructor
// creates prog so that file can be written.
class ScheduleTest : public ::testing::Test {
protected:
    ScheduleTest() { fs::create_directories(dir.file("prog")); }

    test::TempDir dir;
    ProgramFolders folders{dir.file("prog/Arkelon")};
    RecordingScheduler scheduler;
};

TEST_F(ScheduleTest, WeeklyOnWednesdayAtHalfPastSeven) {
    const TaskSettings settings{"/v/a.ddb", {7, 30, TaskFrequency::Weekly, 3}};
    const ScheduleSave saved = saveSchedule(folders, scheduler, settings);
    ASSERT_EQ(saved.step, SaveStep::Scheduled);
    // Weekly is written as Runt:1 and Wednesday as Days:3, which the message below names.
    EXPECT_EQ(dir.read("prog/task.ini"), "Vault:/v/a.ddb\nHour:7\nMins:30\nRunt:1\nDays:3\n");
    EXPECT_EQ(scheduler.program, dir.file("prog/Arkelon"));
    EXPECT_EQ(scheduler.taskFile, dir.file("prog/task.ini"));
    // The message keeps its trailing spaces; saveMessage builds it from the result and the
    // trigger.
    EXPECT_EQ(saveMessage(saved, settings.trigger),
              "Arkelon Synchronize task was scheduled successfully.      \n"
              "The Synchronize task will run weekly, every Wednesday.     ");
    EXPECT_TRUE(saved.serviceRunning);
}

TEST_F(ScheduleTest, TheVaultIsWrittenAbsolute) {
    // "rel/../v.ddb" is resolved against the current folder and written as its absolute path.
    ASSERT_EQ(saveSchedule(folders, scheduler, {"rel/../v.ddb", {}}).step, SaveStep::Scheduled);
    EXPECT_EQ(readTaskSettings(dir.file("prog/task.ini"))->vault, (fs::current_path() / "v.ddb").string());
}

TEST_F(ScheduleTest, FailuresAndAStoppedDaemonAreToldApart) {
    // With the daemon stopped the task is still scheduled; only serviceRunning tells the two
    // apart.
    scheduler.daemon = false;
    const ScheduleSave stopped = saveSchedule(folders, scheduler, {"/v.ddb", {}});
    EXPECT_EQ(stopped.step, SaveStep::Scheduled);
    EXPECT_FALSE(stopped.serviceRunning);

    const struct {
        SchedulerResult refusal;
        std::string message;
    } cases[] = {
        {{false, true, "crontab could not be started."},
         "Unable to start Task Scheduler.      \ncrontab could not be started."},
        {{false, false, "bad hour"}, "Unable to create Arkelon Synchronize task.      \nbad hour"},
    };
    for (const auto& each : cases) {
        scheduler.refusal = each.refusal;
        const ScheduleSave saved = saveSchedule(folders, scheduler, {"/v.ddb", {}});
        EXPECT_EQ(saveMessage(saved, {}), each.message);
    }
    fs::remove(dir.file("prog/task.ini"));
    // A vault path holding a line break would add a false "Hour:" line, so nothing is saved and no
    // task.ini is created.
    EXPECT_EQ(saveMessage(saveSchedule(folders, scheduler, {"/v\nHour:3.ddb", {}}), {}),
              "Unable to save task detail.      ");
    EXPECT_FALSE(fs::exists(dir.file("prog/task.ini")));
    // task.ini is now a folder, so it cannot be written, and the same message comes back.
    fs::create_directories(dir.file("prog/task.ini"));
    EXPECT_EQ(saveMessage(saveSchedule(folders, scheduler, {"/v.ddb", {}}), {}), "Unable to save task detail.      ");
}

TEST_F(ScheduleTest, OpeningRepairsHalfMadeSchedules) {
    // Both there: shown as active.
    ASSERT_EQ(saveSchedule(folders, scheduler, {"/v/a.ddb", {8, 15, TaskFrequency::Monthly, 0}}).step,
              SaveStep::Scheduled);
    // With task and task.ini both present the saved settings are shown, and the vault and time
    // passed in are ignored.
    ScheduleState state = openSchedule(folders, scheduler, "/other.ddb", 10, 42);
    EXPECT_TRUE(state.active);
    EXPECT_EQ(state.settings.vault, "/v/a.ddb");
    EXPECT_EQ(state.settings.trigger.hour, 8);
    EXPECT_EQ(scheduler.removals, 0);

    // The task went away (or was commented out): task.ini goes too, the time is now, and the
    // vault is the one the dialog was opened for.
    scheduler.scheduled = false;
    state = openSchedule(folders, scheduler, "/other.ddb", 10, 42);
    EXPECT_FALSE(state.active);
    EXPECT_EQ(state.settings.vault, "/other.ddb");
    EXPECT_EQ(state.settings.trigger.hour, 10);
    EXPECT_EQ(state.settings.trigger.minute, 42);
    EXPECT_FALSE(fs::exists(dir.file("prog/task.ini")));
    EXPECT_EQ(scheduler.removals, 1);

    // A task without task.ini is an orphan.
    scheduler.scheduled = true;
    state = openSchedule(folders, scheduler, "/other.ddb", 10, 42);
    EXPECT_FALSE(state.active);
    EXPECT_EQ(state.settings.vault, "/other.ddb");
    EXPECT_FALSE(scheduler.scheduled);
}

// Installed where the user cannot write, the settings live in the user's folders but the
// program the line starts is still the one beside the running executable.
TEST_F(ScheduleTest, ASystemWideInstallSchedulesItsOwnProgramWithTheUsersTaskFile) {
    fs::create_directories(dir.file("config"));
    // Passing false with three user folders sends task.ini to the first of them, the config
    // folder, while the scheduled program stays prog/Arkelon.
    const ProgramFolders systemWide(dir.file("prog/Arkelon"), false,
                                    {dir.file("config") + "/", dir.file("data") + "/", dir.file("cache") + "/"});
    ASSERT_EQ(saveSchedule(systemWide, scheduler, {"/v.ddb", {}}).step, SaveStep::Scheduled);
    EXPECT_EQ(scheduler.program, dir.file("prog/Arkelon"));
    EXPECT_EQ(scheduler.taskFile, dir.file("config/task.ini"));
    EXPECT_TRUE(fs::exists(dir.file("config/task.ini")));
    EXPECT_TRUE(openSchedule(systemWide, scheduler, "", 10, 42).active);
}

TEST_F(ScheduleTest, RemoveWorksWithTheDaemonStopped) {
    scheduler.daemon = false;
    ASSERT_EQ(saveSchedule(folders, scheduler, {"/v.ddb", {}}).step, SaveStep::Scheduled);
    // Removing needs no running daemon: the task and task.ini both go.
    EXPECT_TRUE(removeSchedule(folders, scheduler).done);
    EXPECT_FALSE(scheduler.scheduled);
    EXPECT_FALSE(fs::exists(dir.file("prog/task.ini")));
}

}  // namespace
}  // namespace arkelon
