// The Task Scheduler dialog's rules over a scheduler double.
#include "app/schedule_synchronize.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/program_folders.h"
#include "support/recording_scheduler.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Builds dialogs over a private program folder. task.ini and the Sync logs land in prog, the
// folder that holds the program path given to ProgramFolders.
class ScheduleSynchronizeTest : public ::testing::Test {
protected:
    // prog must exist before anything writes task.ini or a log into it.
    ScheduleSynchronizeTest() { fs::create_directories(dir.file("prog")); }

    // {9, 41} is the hour and minute the dialog opens at, which remove later resets to. Tips and
    // the rows passed to the report view are kept in vectors.
    ScheduleSynchronize make(const std::string& vault = "/v/a.ddb") {
        return ScheduleSynchronize(
            {folders, prompts, scheduler, [this](std::string_view s) { tips.emplace_back(s); },
             [this](const std::vector<std::string>& rows) { reports = rows; }},
            vault, {9, 41});
    }

    test::TempDir dir;
    ProgramFolders folders{dir.file("prog/Arkelon")};
    test::ScriptedPrompts prompts;
    test::RecordingScheduler scheduler;
    std::vector<std::string> tips;
    std::vector<std::string> reports;
};

TEST_F(ScheduleSynchronizeTest, EnabledStatesFollowTheTaskAndTheVault) {
    // With a vault and no task, open, save and time are enabled. Without a vault only open is
    // enabled, and with a saved task only remove is. The active row comes last because the
    // schedule it saves stays in place for any row after it.
    const struct {
        std::string vault;
        bool active;
        bool remove, open, save, time;
    } cases[] = {
        {"/v/a.ddb", false, false, true, true, true},
        {"", false, false, true, false, false},
        {"/v/a.ddb", true, true, false, false, false},
    };
    for (const auto& each : cases) {
        if (each.active) {
            ASSERT_EQ(saveSchedule(folders, scheduler, {"/v/a.ddb", {}}).step, SaveStep::Scheduled);
        }
        const ScheduleSynchronize schedule = make(each.vault);
        EXPECT_EQ(schedule.active(), each.active);
        EXPECT_EQ(schedule.removeEnabled(), each.remove);
        EXPECT_EQ(schedule.openEnabled(), each.open);
        EXPECT_EQ(schedule.saveEnabled(), each.save);
        EXPECT_EQ(schedule.timeEnabled(), each.time);
    }
}

TEST_F(ScheduleSynchronizeTest, SavingWeeklyOnWednesday) {
    ScheduleSynchronize schedule = make();
    schedule.chooseHour(6);
    schedule.chooseMinute(30);
    schedule.chooseFrequency(1);
    EXPECT_TRUE(schedule.weekdayShown());
    EXPECT_TRUE(schedule.weekdayEnabled());
    schedule.chooseWeekday(3);
    schedule.save();
    EXPECT_EQ(schedule.result(), ScheduleResult::Saved);
    // Hour entry 6 is stored as Hour:7, one above the entry. Frequency 1 is written as Runt:1 and
    // weekday 3 as Days:3, which the success text names Wednesday.
    EXPECT_EQ(dir.read("prog/task.ini"), "Vault:/v/a.ddb\nHour:7\nMins:30\nRunt:1\nDays:3\n");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text,
              "Arkelon Synchronize task was scheduled successfully.      \n"
              "The Synchronize task will run weekly, every Wednesday.     ");
    // Only chooseHour and chooseMinute raised a tip, and the frequency and weekday choices added
    // none.
    EXPECT_EQ(tips, (std::vector<std::string>{"This should be used to specify hour.",
                                              "This should be used to specify minutes."}));
}

// The warning comes first, so that the success is not taken back after it was told.
TEST_F(ScheduleSynchronizeTest, AStoppedDaemonIsToldOnceBeforeTheSuccess) {
    scheduler.daemon = false;
    ScheduleSynchronize schedule = make();
    // Frequency 2 reads as monthly, on the 1st, in the success text.
    schedule.chooseFrequency(2);
    schedule.save();
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text, "The Synchronize task will not run until cron is started.     ");
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Warning);
    EXPECT_EQ(prompts.shown()[1].text, "Arkelon Synchronize task was scheduled successfully.      \n"
                                       "The Synchronize task will run monthly, on the 1st of the month.     ");
    EXPECT_EQ(prompts.shown()[1].icon, Icon::Information);
}

TEST_F(ScheduleSynchronizeTest, AFailedSaveKeepsTheDialogOpen) {
    // The scheduler refuses with the reason bad hour, which the error box appends after a line
    // break.
    scheduler.refusal = {false, false, "bad hour"};
    ScheduleSynchronize schedule = make();
    schedule.save();
    // No result yet means the dialog stays open after the failed save.
    EXPECT_FALSE(schedule.result());
    EXPECT_EQ(prompts.texts().back(), "Unable to create Arkelon Synchronize task.      \nbad hour");
}

TEST_F(ScheduleSynchronizeTest, RemoveResetsToNowAndCancelLeavesATaskFileTheNextOpeningDrops) {
    // A daily task is saved before the dialog opens, so the dialog starts active.
    ASSERT_EQ(saveSchedule(folders, scheduler, {"/v/a.ddb", {20, 5, TaskFrequency::Daily, 0}}).step,
              SaveStep::Scheduled);
    ScheduleSynchronize schedule = make();
    schedule.remove();
    EXPECT_FALSE(scheduler.scheduled);
    EXPECT_FALSE(fs::exists(dir.file("prog/task.ini")));
    EXPECT_FALSE(schedule.active());
    EXPECT_EQ(schedule.settings().vault, "");
    // The time is 9:41 and hour entries run one below the hour, so the reset shows entry 8.
    EXPECT_EQ(schedule.hourEntry(), 8);
    EXPECT_EQ(schedule.settings().trigger.minute, 41);

    schedule.cancel();
    EXPECT_EQ(schedule.result(), ScheduleResult::Cancelled);
    // Cancelling after a remove writes task.ini back, although no task is scheduled.
    EXPECT_TRUE(fs::exists(dir.file("prog/task.ini")));
    // Every later opening shows the open vault again, ready to be scheduled.
    for (int opening = 0; opening < 2; ++opening) {
        // Each opening deletes that leftover file and starts inactive on the vault it was given. A
        // second round shows the result does not depend on how often the dialog is opened.
        ScheduleSynchronize reopened = make();
        EXPECT_FALSE(reopened.active());
        EXPECT_FALSE(fs::exists(dir.file("prog/task.ini")));
        EXPECT_EQ(reopened.settings().vault, "/v/a.ddb");
        EXPECT_TRUE(reopened.saveEnabled());
        reopened.cancel();
    }
}

TEST_F(ScheduleSynchronizeTest, ViewListsOnlySyncLogs) {
    ScheduleSynchronize schedule = make();
    schedule.view();
    EXPECT_EQ(prompts.texts().back(), "No synchronize reports were found.     ");
    // Only names starting with Sync and a space and ending in .log are listed. The lower-case name
    // and the .txt file are left out, and the report callback gets full paths.
    dir.write("prog/Sync 2026-12-17 07-30-00.log", "");
    dir.write("prog/sync lower.log", "");
    dir.write("prog/Sync.txt", "");
    schedule.view();
    EXPECT_EQ(reports, (std::vector<std::string>{dir.file("prog/Sync 2026-12-17 07-30-00.log")}));
}

TEST_F(ScheduleSynchronizeTest, OpenTakesAPlainVaultOnly) {
    ScheduleSynchronize schedule = make("");
    // The queued path is the answer of the Select Vault file chooser. A .ddbs file is refused and
    // the vault stays empty, while the .ddb file is taken.
    prompts.queue(std::optional<std::string>(dir.file("s.ddbs")));
    schedule.open();
    EXPECT_EQ(schedule.settings().vault, "");
    prompts.queue(std::optional<std::string>(dir.file("p.ddb")));
    schedule.open();
    EXPECT_EQ(schedule.settings().vault, dir.file("p.ddb"));
    EXPECT_TRUE(schedule.saveEnabled());
    EXPECT_EQ(prompts.shown().front().title, "Select Vault");
}

}  // namespace
}  // namespace arkelon
