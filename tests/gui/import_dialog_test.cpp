// The Import dialog offscreen over a real archive: its look, the keys of its list, the Import
// button's rule and its own status line and bar.
#include "gui/import_dialog.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include "app/item_command_context.h"
#include "app/main_state.h"
#include "core/settings/program_folders.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"
#include "support/qt_app.h"
#include "support/recording_result_log.h"
#include "support/recording_speech.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Each test gets its own fixture, so the temporary folder, the command chain and the dialog are
// built anew, and the archive is opened again for every test.
class ImportDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    // Shows the dialog and clicks Open with one queued file answer, so every test starts with
    // tricky.zip listed. That request is the one prompt text the Enter check later expects to
    // find.
    ImportDialogTest() {
        dialog.show();
        // Open asks for the source as the user would pick it.
        prompts.queue(std::optional<std::string>(std::string(ARKELON_ARCHIVE_FIXTURES) + "/tricky.zip"));
        QTest::mouseClick(dialog.openButton(), Qt::LeftButton);
    }
    // Collects the row of every selected index. Tests compare it with a one-element vector, so a
    // second selected row, or none, fails them.
    std::vector<int> selected() const {
        std::vector<int> rows;
        for (const QModelIndex& index : dialog.list()->selectionModel()->selectedRows()) rows.push_back(index.row());
        return rows;
    }

    // Members are built in declaration order, and each comes before the ones that take a reference
    // to it. The services use the state, prompts, progress, folders and hooks; the context uses
    // the services; the command uses the context; the dialog uses the command.
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    MainState state;
    VaultHooks hooks;
    test::ScriptedPrompts prompts;
    // Stands in for the main progress display, so the test can check that the dialog never reports
    // through it.
    test::ScriptedProgress mainProgress;
    test::RecordingSpeech speech;
    test::RecordingResultLog resultLog;
    ListServices services{state.vault, prompts, mainProgress, folders, hooks, {}, state.filters};
    ItemCommandContext context{state, services, speech};
    ImportCommand command{context, resultLog};
    ImportDialog dialog{command};
};

TEST_F(ImportDialogTest, ListsTheSourceInTheProgramsLook) {
    QTreeWidget* list = dialog.list();
    // The fixture archive gives six top-level rows. Row 1 is checked in columns 0, 1 and 3; column
    // 2 is left unchecked.
    ASSERT_EQ(list->topLevelItemCount(), 6);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "File.txt");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "none");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "0");
    EXPECT_EQ(selected(), std::vector<int>{0});
    EXPECT_EQ(dialog.findChild<QLineEdit*>("source")->text().toStdString(),
              std::string(ARKELON_ARCHIVE_FIXTURES) + "/tricky.zip");
    EXPECT_EQ(list->palette().color(QPalette::Text), kYellow);
    EXPECT_EQ(list->palette().color(QPalette::Base), kNavy);
    EXPECT_EQ(list->font().pixelSize(), 16);
    EXPECT_TRUE(list->font().bold());
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        EXPECT_EQ(group->palette().color(QPalette::WindowText), Qt::white) << group->title().toStdString();
    EXPECT_EQ(dialog.statusLine()->palette().color(QPalette::Text), kNavy);
    EXPECT_TRUE(dialog.statusLine()->text().isEmpty());
    EXPECT_FALSE(dialog.progressBar()->isVisible());
    EXPECT_TRUE(mainProgress.statuses.empty()) << "the dialog reports in its own status line";

    // The buttons: 70 by 21, their top 70 pixels above the bottom, Open and Cancel 27 pixels in.
    const auto place = [this](QWidget* button) { return QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size()); };
    for (BitmapButton* button : {dialog.openButton(), dialog.importButton(), dialog.cancelButton()}) {
        EXPECT_EQ(button->size(), QSize(70, 21)) << button->text().toStdString();
        EXPECT_EQ(place(button).top(), dialog.height() - 70) << button->text().toStdString();
    }
    EXPECT_EQ(place(dialog.openButton()).left(), 27);
    EXPECT_EQ(place(dialog.cancelButton()).right() + 1, dialog.width() - 27);
    // A tolerance of one pixel absorbs rounding: the 70-pixel button's integer centre and the
    // integer half of the dialog width can differ by one.
    EXPECT_LE(std::abs(place(dialog.importButton()).center().x() - dialog.width() / 2), 1);
}

TEST_F(ImportDialogTest, ArrowsMoveOneSelectionEnterDoesNothingImportFollowsTheSelection) {
    QTreeWidget* list = dialog.list();
    struct Step {
        Qt::Key key;
        int times;
        int row;
    };
    // The steps add up from row 0. Down twice reaches row 2 and up once reaches row 1. Up four
    // times stops at row 0 without wrapping, and down nine times stops at row 5, the last of six.
    const Step steps[] = {{Qt::Key_Down, 2, 2}, {Qt::Key_Up, 1, 1}, {Qt::Key_Up, 4, 0}, {Qt::Key_Down, 9, 5}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.times; ++i) QTest::keyClick(list, step.key);
        EXPECT_EQ(selected(), std::vector<int>{step.row}) << step.times;
        EXPECT_TRUE(dialog.importButton()->isEnabled());
    }
    // Return on the list and Enter on the dialog must neither accept nor close it, and must not
    // start the import question.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompts.texts().size(), 1u) << "no import question was asked";

    // With nothing selected, Import is disabled; a single click on a row enables it again.
    list->clearSelection();
    EXPECT_FALSE(dialog.importButton()->isEnabled());
    // A click makes the clicked row the selected one.
    const QRect third = list->visualItemRect(list->topLevelItem(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(selected(), std::vector<int>{3});
    EXPECT_TRUE(dialog.importButton()->isEnabled());
}

}  // namespace
}  // namespace arkelon
