/*
 * These tests drive PathListDialog through its real widgets, over a PathList built by
 * pathListSettings in three modes: excluded folders, favorite vaults and search results. Each test
 * clicks or types into the dialog and then checks both sides: the view (rows, selection, enabled
 * buttons, dialog result) and the model (list.current() and list.result()). ScriptedPrompts
 * supplies what the dialog asks for, such as the folder to add, and records the messages it shows.
 */
#include "gui/path_list_dialog.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include "gui/bitmap_button.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

// Returns the column 0 text of each top-level row, in view order.
QStringList shownRows(const QTreeWidget* view) {
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i) rows << view->topLevelItem(i)->text(0);
    return rows;
}

// The click goes to the viewport at the row's centre, because item views take mouse input on their
// viewport rather than on the view itself.
void clickRow(QTreeWidget* view, int row) {
    const QRect rect = view->visualItemRect(view->topLevelItem(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

TEST(PathListDialog, ExcludeListAddsRemovesAndSaves) {
    test::ensureQApplication();
    test::ScriptedPrompts prompts;
    PathList list(pathListSettings(PathListMode::ExcludedFolders, {"/data", "/music"}), {prompts, {}, {}});
    PathListDialog dialog(list);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), "Exclude Folders");
    EXPECT_EQ(dialog.listView()->headerItem()->text(0), "Folders");
    EXPECT_EQ(dialog.listView()->columnWidth(0), 610);
    EXPECT_TRUE(dialog.addButton()->isEnabled());
    EXPECT_TRUE(dialog.removeButton()->isEnabled());
    EXPECT_TRUE(dialog.listView()->topLevelItem(0)->isSelected());

    // The Add button reads the queued path. The new row is appended last and becomes the selected
    // row.
    prompts.queue(std::optional<std::string>("/photos"));
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    EXPECT_EQ(shownRows(dialog.listView()), (QStringList{"/data", "/music", "/photos"}));
    EXPECT_TRUE(dialog.listView()->topLevelItem(2)->isSelected());

    // Clicking row 1 ("/music") also moves the model's current row. Delete then removes that row,
    // and Down ends on row 1, the last of the two rows left.
    clickRow(dialog.listView(), 1);
    EXPECT_EQ(list.current(), 1);
    QTest::keyClick(dialog.listView(), Qt::Key_Delete);
    EXPECT_EQ(shownRows(dialog.listView()), (QStringList{"/data", "/photos"}));
    QTest::keyClick(dialog.listView(), Qt::Key_Down);
    EXPECT_EQ(list.current(), 1);

    // Save accepts the dialog and hands the remaining rows, in order, to list.result().
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(list.result());
    EXPECT_EQ(list.result()->rows, (std::vector<std::string>{"/data", "/photos"}));
}

TEST(PathListDialog, FavoritesNeedASelectionAndDoubleClickPicks) {
    test::ensureQApplication();
    test::ScriptedPrompts prompts;
    PathList list(pathListSettings(PathListMode::FavoriteVaults, {"/v/a.ddb", "/v/b.ddb"}, "/v/a.ddb"),
                  {prompts, {}, {}});
    PathListDialog dialog(list);
    dialog.show();
    // In favorites mode, adding is disabled from the start.
    EXPECT_FALSE(dialog.addButton()->isEnabled());

    // With nothing selected, Remove is disabled, and Save shows the prompt while the dialog stays
    // open.
    dialog.listView()->clearSelection();
    EXPECT_FALSE(dialog.removeButton()->isEnabled());
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Please select the vault you want to open first.    "}));
    EXPECT_TRUE(dialog.isVisible());

    // A double click follows a press on the same row, as the view expects.
    clickRow(dialog.listView(), 1);
    const QRect rect = dialog.listView()->visualItemRect(dialog.listView()->topLevelItem(1));
    // Double-clicking row 1 accepts the dialog with that row's vault as chosenVault.
    QTest::mouseDClick(dialog.listView()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(list.result());
    EXPECT_EQ(list.result()->chosenVault, "/v/b.ddb");
}

TEST(PathListDialog, CancelHandsBackNothing) {
    test::ensureQApplication();
    test::ScriptedPrompts prompts;
    PathList list(pathListSettings(PathListMode::SearchResults, {"/a.txt"}), {prompts, {}, {}});
    PathListDialog dialog(list);
    dialog.show();
    // Cancel rejects the dialog and leaves list.result() empty.
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(list.result());
}

}  // namespace
}  // namespace arkelon
