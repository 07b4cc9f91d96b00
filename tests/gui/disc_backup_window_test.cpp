/*
 * Tests the CD/DVD backup window in two ways: directly over a scripted burner, and end to end from
 * the main window's Backup button, burning into an image file that xorriso reads back. The first
 * test wires the dialog's change callback to refresh the view. It checks that the drive list,
 * status line and buttons follow the chosen drive, and that the window refuses to close during a
 * burn. The second drives the modal dialog from a polling timer, since clicking Backup does not
 * return until the dialog closes.
 */
#include "gui/disc_backup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/disc_backup_dialog.h"
#include "gui/bitmap_button.h"
#include "main_window_fixture.h"
#include "platform/linux/child_process.h"
#include "support/named_part.h"
#include "support/scoped_environment.h"
#include "support/scripted_disc_burner.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

using test::part;

class DiscBackupWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    // The scripted burner: tests set drives_, reports and the during hook before they click.
    test::ScriptedDiscBurner burner;
};

TEST_F(DiscBackupWindowTest, ShowsTheDrivesAndCannotBeClosedWhileTheDriveWorks) {
    // Only the second drive carries true, so the first shows as not valid and the second as ready.
    burner.drives_ = {{"/dev/sr0", "A reader", false}, {"/dev/sr1", "A writer", true}};
    DiscBackupWindow* window = nullptr;
    // The callback checks window because rules.open() runs before the view pointer is set.
    DiscBackupDialog rules(burner, "/p/Backup/v.ddb", [&window] { if (window) window->refresh(); });
    DiscBackupWindow view(rules, nullptr);
    rules.open();
    window = &view;
    // An explicit refresh catches up on whatever changed while window was still null.
    view.refresh();
    view.show();
    EXPECT_EQ(view.windowTitle(), "CD/DVD Backup");
    auto* drives = part<QComboBox>(&view, "drives");
    auto* status = part<QLineEdit>(&view, "status");
    auto* burn = part<BitmapButton>(&view, "burn");
    auto* erase = part<BitmapButton>(&view, "erase");
    auto* cancel = part<BitmapButton>(&view, "cancel");
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->itemText(1), "A writer");
    EXPECT_EQ(status->text(), "Not a valid burner.");
    EXPECT_FALSE(burn->isEnabled());
    // Changing the drive updates the status at once, with no event loop running.
    drives->setCurrentIndex(1);
    EXPECT_EQ(status->text(), "Ready to burn.");
    ASSERT_TRUE(burn->isEnabled());

    // Mid-burn, Cancel, Escape and the close box are all refused.
    burner.reports = {{DiscStage::Writing, 42}};
    QString shownMidway;
    bool stayedOpen = false;
    // during runs while the burn is in progress. Each way of closing is tried there, and the view
    // must still be visible afterwards.
    burner.during = [&] {
        shownMidway = status->text();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::keyClick(&view, Qt::Key_Escape);
        view.close();
        stayedOpen = view.isVisible();
    };
    QTest::mouseClick(burn, Qt::LeftButton);
    EXPECT_EQ(shownMidway, "Completed 42%");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(status->text(), "Done...");
    // After the burn only Cancel stays usable, and it is the click that finally closes the window.
    EXPECT_FALSE(burn->isEnabled() || erase->isEnabled() || drives->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
}

// The Backup button end to end: the vault burned into an image file named as an extra drive.
class MainWindowBackupTest : public test::MainWindowTest {};

TEST_F(MainWindowBackupTest, BurnsTheVaultIntoAnImageAndKeepsTheVaultOpen) {
    // xorriso is looked up through the shell. A failed run or a missing tool skips the test.
    const auto found = runProcess({"sh", "-c", "command -v xorriso"});
    if (!found || found->exitCode != 0) GTEST_SKIP() << "xorriso is not installed: images cannot be read back";
    const std::string image = dir.file("disc.iso");
    test::ScopedEnvironment env;
    // The variable makes the image file appear as a drive, and the dialog must preselect it.
    env.set("ARKELON_BURN_DRIVES", "stdio:" + image);
    const std::string vault = vaultOfItems(3);
    // Items kept as they are, so that the copy passes its check before it is burned.
    test::queryText(vault, "update vault set type='txt'");
    auto window = open(vault);
    window->show();
    // The queued Yes answers the first question the program asks during the backup.
    prompts.queue(Answer::Yes);

    QString status;
    bool mainStayed = false;
    // Waits for the dialog to run modally, then works it.
    QTimer poll;
    poll.setInterval(10);
    // Each tick returns early until the backup dialog is the active modal window. It then stops
    // polling, so the clicks happen only once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->windowTitle() != "CD/DVD Backup") return;
        poll.stop();
        EXPECT_EQ(part<QComboBox>(dialog, "drives")->currentText().toStdString(), "stdio:" + image);
        QTest::mouseClick(part<BitmapButton>(dialog, "burn"), Qt::LeftButton);
        status = part<QLineEdit>(dialog, "status")->text();
        // Closing the main window while the backup dialog is up must be refused; mainStayed
        // records the outcome.
        window->close();
        mainStayed = window->isVisible();
        QTest::mouseClick(part<BitmapButton>(dialog, "cancel"), Qt::LeftButton);
    });
    poll.start();
    // This click returns only after the dialog closes, so the checks below see the final state.
    QTest::mouseClick(window->button(test::kBackupButton), Qt::LeftButton);

    EXPECT_EQ(status, "Done...");
    EXPECT_TRUE(mainStayed);
    EXPECT_TRUE(window->state().vault.open);
    EXPECT_EQ(rows(*window), 3);
    fs::create_directories(dir.file("out"));
    const auto extracted = runProcess({"xorriso", "-osirrox", "on", "-indev", image, "-extract", "/", dir.file("out")});
    ASSERT_TRUE(extracted && extracted->exitCode == 0);
    // The vault copy extracted from the image must match the original byte for byte.
    EXPECT_EQ(dir.read("out/v.ddb"), dir.read("v.ddb"));
    EXPECT_TRUE(fs::is_empty(folders.backup())) << "emptied after the dialog";
}

}  // namespace
}  // namespace arkelon
