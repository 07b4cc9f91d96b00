// The Task Scheduler window offscreen: what it enables for each state, and F6 opening it.
#include "gui/task_scheduler_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/schedule_synchronize.h"
#include "gui/bitmap_button.h"
#include "main_window_fixture.h"
#include "platform/linux/crontab_scheduler.h"
#include "support/named_part.h"
#include "support/private_crontab.h"
#include "support/recording_scheduler.h"
#include "support/scoped_environment.h"

namespace arkelon {
namespace {

using test::part;

class TaskSchedulerDialogTest : public test::MainWindowTest {
protected:
    // {9, 41} is the time the dialog offers when no task is held; after Remove the hour box reads
    // 09. The string_view callback drops whatever it is given.
    ScheduleSynchronize make(const std::string& vault) {
        return ScheduleSynchronize({folders, prompts, scheduler, [](std::string_view) {}, nullptr}, vault, {9, 41});
    }
    // Reads five parts in a fixed order, so each expected vector reads hour, frequency, open,
    // save, remove.
    static std::vector<bool> enabled(const QDialog& dialog) {
        std::vector<bool> on;
        for (const char* name : {"hour", "frequency", "open", "save", "remove"})
            on.push_back(part<QWidget>(dialog, name)->isEnabled());
        return on;
    }

    test::RecordingScheduler scheduler;
};

TEST_F(TaskSchedulerDialogTest, AnActiveWeeklyTaskIsShownLockedUntilRemoved) {
    std::filesystem::create_directories(folders.program());
    // A weekly task for a.ddb at 7:30 on day 3 is saved before the dialog opens while the open
    // vault is other.ddb, so the dialog must show the saved task and not the open vault.
    ASSERT_EQ(saveSchedule(folders, scheduler, {"/v/a.ddb", {7, 30, TaskFrequency::Weekly, 3}}).step,
              SaveStep::Scheduled);
    ScheduleSynchronize schedule = make("/v/other.ddb");
    TaskSchedulerDialog dialog(schedule);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Task Scheduler");
    EXPECT_EQ(part<QComboBox>(dialog, "hour")->currentText(), "07");
    EXPECT_EQ(part<QComboBox>(dialog, "minute")->currentText(), "30");
    // Day 3 shows as Wednesday, which means the numbering counts Sunday as 0, the same as the cron
    // weekday field.
    EXPECT_EQ(part<QComboBox>(dialog, "weekday")->currentText(), "Wednesday");
    EXPECT_TRUE(part<QWidget>(dialog, "weekday")->isVisible());
    EXPECT_FALSE(part<QWidget>(dialog, "weekday")->isEnabled());
    EXPECT_EQ(part<QLineEdit>(dialog, "vault")->text(), "/v/a.ddb");
    // While a task is active, every setting is locked and only Remove is enabled.
    EXPECT_EQ(enabled(dialog), (std::vector<bool>{false, false, false, false, true}));

    QTest::mouseClick(part<BitmapButton>(dialog, "remove"), Qt::LeftButton);
    EXPECT_FALSE(scheduler.scheduled);
    EXPECT_EQ(part<QLineEdit>(dialog, "vault")->text(), "");
    EXPECT_EQ(part<QComboBox>(dialog, "hour")->currentText(), "09");
    // After Remove the vault box is empty, and only Open is enabled; Save needs a vault to name.
    EXPECT_EQ(enabled(dialog), (std::vector<bool>{false, false, true, false, false}));

    QTest::mouseClick(part<BitmapButton>(dialog, "cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    // Opened again, it offers the open vault, not the emptied box it was left with.
    for (int opening = 0; opening < 2; ++opening) {
        // Each fresh opening shows the open vault and enables everything but Remove, since nothing
        // is scheduled any more.
        ScheduleSynchronize again = make("/v/other.ddb");
        TaskSchedulerDialog reopened(again);
        reopened.show();
        EXPECT_EQ(part<QLineEdit>(reopened, "vault")->text(), "/v/other.ddb");
        EXPECT_EQ(enabled(reopened), (std::vector<bool>{true, true, true, true, false}));
        QTest::mouseClick(part<BitmapButton>(reopened, "cancel"), Qt::LeftButton);
    }
}

// Another installation of the program has its own line in the same crontab: neither the
// repair on opening nor Remove may take it.
TEST_F(TaskSchedulerDialogTest, OnlyThisInstallationsCrontabLinesAreTouched) {
    test::TempDir spool;
    test::PrivateCrontab crontab(spool);
    // The real crontab program runs over a spool inside the temporary folder. The test is skipped,
    // with the reason, where that spool cannot be set up.
    if (!crontab.unusableBecause().empty()) GTEST_SKIP() << crontab.unusableBecause();
    CrontabScheduler cron({crontab.command()});
    std::filesystem::create_directories(folders.program());
    // Carries the same tag as this installation's lines but names another program and task file.
    const std::string another =
        "0 7 * * * '/opt/other/Arkelon' '/opt/other/task.ini' >/dev/null 2>&1 # Arkelon Synchronize\n";
    // Names this installation's program and task file, though no schedule was saved through it.
    const std::string orphan = "0 19 * * * '" + folders.program() + "Arkelon' '" + folders.program() +
                               "task.ini' >/dev/null 2>&1 # Arkelon Synchronize\n";
    ASSERT_TRUE(crontab.setTable("MAILTO=me\n" + another + orphan));
    const ScheduleServices services{folders, prompts, cron, [](std::string_view) {}, nullptr};
    {
        ScheduleSynchronize schedule(services, "/v/a.ddb", {9, 41});
        TaskSchedulerDialog dialog(schedule);
        // Constructing the dialog alone rewrote the table. This installation's line is gone, while
        // MAILTO and the other installation's line remain.
        EXPECT_EQ(crontab.table(), "MAILTO=me\n" + another);
        QTest::mouseClick(part<BitmapButton>(dialog, "save"), Qt::LeftButton);
    }
    // Save appends this installation's line after every kept line, and the other installation's
    // line stays where it was.
    EXPECT_EQ(crontab.table(), "MAILTO=me\n" + another + "0 19 * * * '" + folders.program() + "Arkelon' '" +
                                   folders.program() + "task.ini' >/dev/null 2>&1 # Arkelon Synchronize\n");
    ScheduleSynchronize schedule(services, "/v/a.ddb", {9, 41});
    TaskSchedulerDialog dialog(schedule);
    // A second dialog over the same table finds the line Save wrote, so the model reports an
    // active task before Remove is clicked.
    ASSERT_TRUE(schedule.active());
    QTest::mouseClick(part<BitmapButton>(dialog, "remove"), Qt::LeftButton);
    // Remove takes only this installation's line; the /opt/other line survives byte for byte.
    EXPECT_EQ(crontab.table(), "MAILTO=me\n" + another);
}

TEST_F(TaskSchedulerDialogTest, ChoosingWeeklyShowsTheWeekday) {
    ScheduleSynchronize schedule = make("/v/a.ddb");
    TaskSchedulerDialog dialog(schedule);
    dialog.show();
    EXPECT_EQ(enabled(dialog), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(part<QWidget>(dialog, "weekday")->isVisible());
    QComboBox* frequency = part<QComboBox>(dialog, "frequency");
    frequency->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt raises only for a user's choice. Emitting
    // it by hand acts as a user picking index 1, the weekly entry.
    emit frequency->activated(1);
    EXPECT_TRUE(part<QWidget>(dialog, "weekday")->isVisible());
    EXPECT_TRUE(part<QWidget>(dialog, "weekday")->isEnabled());
}

TEST_F(TaskSchedulerDialogTest, F6OpensItForTheOpenVault) {
    test::ScopedEnvironment environment;
    // ARKELON_CRONTAB names a path that does not exist while this test runs.
    environment.set("ARKELON_CRONTAB", "/nonexistent/crontab");
    const std::string vault = vaultOfItems(1);
    auto window = open(vault);
    window->show();
    QString title, shownVault;
    // The dialog F6 opens runs its own modal loop inside keyClick, so the check is queued
    // beforehand. It reads the title and the vault box, then rejects the dialog so keyClick
    // returns; if no modal dialog appears, both strings stay empty and the expectations fail.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            if (auto* field = dialog->findChild<QLineEdit*>("vault")) shownVault = field->text();
            dialog->reject();
        }
    });
    QTest::keyClick(window.get(), Qt::Key_F6);
    EXPECT_EQ(title, "Task Scheduler");
    EXPECT_EQ(shownVault.toStdString(), vault);
}

}  // namespace
}  // namespace arkelon
