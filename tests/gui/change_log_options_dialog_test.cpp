/*
 * Checks the change-log options dialog against a real vault file whose log table gets two rows.
 * ScriptedPrompts records message texts instead of showing boxes. Each test builds a
 * ChangeLogOptions model from a starting limit, the connection, folders and prompts, wraps it in
 * the dialog and drives it with clicks and keys. It then checks the model's value and result, the
 * log's row count, the saved ini file and the prompt texts. The last test uses real QtPrompts with
 * a timer that answers the live message boxes.
 */
#include "gui/change_log_options_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/change_log_options.h"
#include "core/settings/program_folders.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "gui/qt_prompts.h"
#include "support/named_part.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using test::part;

class ChangeLogOptionsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    // Two log rows are added so that Erase can be seen to empty the table.
    ChangeLogOptionsDialogTest() {
        test::writeEmptyVault(dir.file("v.ddb"));
        connection.open(dir.file("v.ddb"));
        executeIgnoringResult(connection.get(),
                              "insert into log values ('desk', '2001-01-01 10:00:00', 'v', 'Open', 'ann'), "
                              "('desk', '2001-01-01 10:00:01', 'v', 'Close', 'ann')");
    }
    int64_t logRows() const { return queryInteger(connection.get(), "select count() from log", -1); }
    // Reads six parts in a fixed order, so the result can be compared with kAllShown or kOffShown.
    static std::vector<bool> visibility(const QDialog& dialog) {
        std::vector<bool> shown;
        for (const char* name : {"sizeLabel", "sizeList", "erase", "view", "save", "cancel"})
            shown.push_back(part<QWidget>(dialog, name)->isVisible());
        return shown;
    }

    // dir is declared first, so it exists before folders is built from it and outlives everything
    // that uses its files.
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    Connection connection;
    test::ScriptedPrompts prompts;
};

const std::vector<bool> kAllShown{true, true, true, true, true, true};
// With logging off only Save and Cancel are visible.
const std::vector<bool> kOffShown{false, false, false, false, true, true};

TEST_F(ChangeLogOptionsDialogTest, OffDialogTurnsOnErasesAndCancels) {
    // A starting limit of 0 means logging is off.
    ChangeLogOptions options(0, connection, folders, prompts);
    ChangeLogOptionsDialog dialog(options);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Change Log Options");
    auto* enable = part<QCheckBox>(dialog, "enable");
    auto* sizeList = part<QComboBox>(dialog, "sizeList");
    EXPECT_EQ(enable->text(), "&Enable Change Logging");
    // Eleven sizes are listed and the last is 10000.
    EXPECT_EQ(sizeList->count(), 11);
    EXPECT_EQ(sizeList->itemText(10), "10000");
    EXPECT_FALSE(enable->isChecked());
    EXPECT_EQ(visibility(dialog), kOffShown);

    QTest::mouseClick(enable, Qt::LeftButton);
    EXPECT_TRUE(enable->isChecked());
    EXPECT_EQ(visibility(dialog), kAllShown);
    // Turning logging on selects the first entry, which sets the limit to 500.
    EXPECT_EQ(sizeList->currentIndex(), 0);
    EXPECT_EQ(options.value(), 500);

    sizeList->setFocus();
    // Two Down keys move from index 0 to index 2, which the model reads as 2000.
    QTest::keyClick(sizeList, Qt::Key_Down);
    QTest::keyClick(sizeList, Qt::Key_Down);
    EXPECT_EQ(options.value(), 2000);

    // Erase empties the log at once and reports it while the dialog stays open.
    QTest::mouseClick(part<QAbstractButton>(dialog, "erase"), Qt::LeftButton);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Change log was cleared successfully.     "}));
    EXPECT_TRUE(dialog.isVisible());

    // Turning logging off sets the limit back to 0.
    QTest::mouseClick(enable, Qt::LeftButton);
    EXPECT_EQ(visibility(dialog), kOffShown);
    EXPECT_EQ(options.value(), 0);

    // Cancel rejects the dialog and writes no ini file, but the erased rows stay gone.
    QTest::mouseClick(part<QAbstractButton>(dialog, "cancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(options.result(), ChangeLogOptionsResult::Cancelled);
    EXPECT_EQ(logRows(), 0) << "Cancel does not bring the log back";
    EXPECT_FALSE(std::filesystem::exists(dir.file("Arkelon.ini")));
}

TEST_F(ChangeLogOptionsDialogTest, UnlistedLimitShows500AndSaves) {
    // 750 is not in the list, so the list shows 500, yet Save writes the original 750 unchanged.
    ChangeLogOptions options(750, connection, folders, prompts);
    ChangeLogOptionsDialog dialog(options);
    dialog.show();
    EXPECT_TRUE(part<QCheckBox>(dialog, "enable")->isChecked());
    EXPECT_EQ(part<QComboBox>(dialog, "sizeList")->currentText(), "500");
    EXPECT_EQ(visibility(dialog), kAllShown);

    QTest::mouseClick(part<QAbstractButton>(dialog, "save"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(options.result(), ChangeLogOptionsResult::Saved);
    EXPECT_EQ(dir.read("Arkelon.ini"), "Change Logs:750");
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Change log settings were saved successfully.     "}));
}

TEST_F(ChangeLogOptionsDialogTest, ViewEndsTheModalDialogAndEscapeCancels) {
    ChangeLogOptions viewing(3000, connection, folders, prompts);
    ChangeLogOptionsDialog dialog(viewing);
    // The zero-delay timer runs the click only once exec has started its own event loop; without
    // it exec would block before any click.
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(part<QAbstractButton>(dialog, "view"), Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(viewing.result(), ChangeLogOptionsResult::ViewRequested);
    // View accepts the dialog and saves the limit without any prompt.
    EXPECT_EQ(dir.read("Arkelon.ini"), "Change Logs:3000");
    EXPECT_TRUE(prompts.shown().empty());

    ChangeLogOptions escaping(3000, connection, folders, prompts);
    ChangeLogOptionsDialog second(escaping);
    QTimer::singleShot(0, &second, [&] { QTest::keyClick(&second, Qt::Key_Escape); });
    EXPECT_EQ(second.exec(), QDialog::Rejected);
    EXPECT_EQ(escaping.result(), ChangeLogOptionsResult::Cancelled);
}

TEST_F(ChangeLogOptionsDialogTest, ClickWhileItsBoxIsUpIsIgnored) {
    QtPrompts boxes;
    // Real message boxes here, since the check is about a click arriving while a box is open.
    ChangeLogOptions options(2000, connection, folders, boxes);
    ChangeLogOptionsDialog dialog(options);
    dialog.show();
    auto* erase = part<QAbstractButton>(dialog, "erase");
    std::vector<std::string> seen;
    bool clickedAgain = false;
    // Under the first box Erase is clicked again; every box that comes up is then closed.
    QTimer closer;
    // Polls every 10 ms for a modal box. For the first box found it queues a second click on Erase
    // and leaves the box open; from then on it records each box's text and presses Ok.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!clickedAgain) {
            clickedAgain = true;
            QTimer::singleShot(0, erase, [erase] { erase->click(); });
            return;
        }
        seen.push_back(box->text().toStdString());
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    // click() blocks inside the first box's modal loop, where the queued second click lands; only
    // one text is seen, so that click raised no box of its own.
    erase->click();
    closer.stop();
    EXPECT_EQ(seen, (std::vector<std::string>{"Change log was cleared successfully.     "}));
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace arkelon
