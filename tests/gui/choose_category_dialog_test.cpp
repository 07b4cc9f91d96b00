/*
 * Checks the category chooser against a real vault whose categories table the fixture fills. Each
 * test passes the categories read from the vault, the name to preselect, a VaultCategoryEdits over
 * the connection and scripted prompts to the dialog. The tests drive its buttons, keys and mouse,
 * then read its choice: whether one was chosen, which category and whether the table changed.
 */
#include "gui/choose_category_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include "core/store/category_store.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

class ChooseCategoryDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    ChooseCategoryDialogTest() {
        test::writeEmptyVault(path);
        connection.open(path);
    }
    // The ASSERT only leaves this helper, not the calling test.
    void addCategory(const char* name) {
        Statement insert(connection.get(), "insert into categories VALUES (?)");
        ASSERT_TRUE(insert.bind(name).execute());
    }
    // The helpers look up parts by object name; findChild yields null when a name is absent.
    static QTreeWidget* list(QDialog& dialog) { return dialog.findChild<QTreeWidget*>("categories"); }
    static QAbstractButton* button(QDialog& dialog, const char* name) {
        return dialog.findChild<QAbstractButton*>(name);
    }
    static QString currentText(QDialog& dialog) {
        QTreeWidgetItem* item = list(dialog)->currentItem();
        // An empty QString stands for "no current item".
        return item ? item->text(0) : QString();
    }

    test::TempDir dir;
    // Declared after dir, so dir already exists when its file path is taken.
    std::string path = dir.file("v.ddb");
    Connection connection;
    test::ScriptedPrompts prompts;
};

TEST_F(ChooseCategoryDialogTest, AddsRemovesAndChoosesByDoubleClick) {
    addCategory("Invoices");
    addCategory("Bills");
    VaultCategoryEdits edits(connection.get());
    // "Invoices" is the name to preselect.
    ChooseCategoryDialog dialog(readCategories(connection.get()), "Invoices", edits, prompts);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Vault Categories");
    EXPECT_EQ(list(dialog)->headerItem()->text(0), "Available Categories");
    EXPECT_EQ(list(dialog)->topLevelItemCount(), 2);
    EXPECT_EQ(currentText(dialog), "Invoices");
    EXPECT_TRUE(button(dialog, "remove")->isEnabled());
    EXPECT_TRUE(button(dialog, "save")->isEnabled());

    // The queued text answers the name prompt that Add raises.
    prompts.queueText("Letters");
    QTest::mouseClick(button(dialog, "add"), Qt::LeftButton);
    EXPECT_EQ(list(dialog)->topLevelItemCount(), 3);
    EXPECT_EQ(currentText(dialog), "Letters");

    QTest::keyClick(list(dialog), Qt::Key_Up);
    EXPECT_EQ(currentText(dialog), "Invoices");
    // Yes answers the removal question, and after the removal the current item moves to Bills.
    prompts.queue(Answer::Yes);
    QTest::keyClick(list(dialog), Qt::Key_Delete);
    EXPECT_EQ(prompts.shown().back().text, "Do you want to remove Invoices?     ");
    EXPECT_EQ(list(dialog)->topLevelItemCount(), 2);
    EXPECT_EQ(currentText(dialog), "Bills");

    // The list must be exposed before visualItemRect gives real geometry to click on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Once Invoices is gone, Letters sits at index 1 after Bills.
    QTreeWidgetItem* letters = list(dialog)->topLevelItem(1);
    const QPoint centre = list(dialog)->visualItemRect(letters).center();
    QTest::mouseClick(list(dialog)->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(currentText(dialog), "Letters");
    // A double click on an item accepts the dialog with that item; the earlier add and removal
    // show up as tableChanged.
    QTest::mouseDClick(list(dialog)->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.choice().chosen);
    EXPECT_EQ(dialog.choice().category, "Letters");
    EXPECT_TRUE(dialog.choice().tableChanged);
}

// No categories and an empty preselection leave nothing to remove or save.
TEST_F(ChooseCategoryDialogTest, AnEmptyTableOffersOnlyAddAndCancel) {
    VaultCategoryEdits edits(connection.get());
    ChooseCategoryDialog dialog(readCategories(connection.get()), "", edits, prompts);
    dialog.show();
    EXPECT_EQ(list(dialog)->topLevelItemCount(), 0);
    EXPECT_FALSE(button(dialog, "remove")->isEnabled());
    EXPECT_FALSE(button(dialog, "save")->isEnabled());
    QTest::mouseClick(button(dialog, "cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.choice().chosen);
    EXPECT_FALSE(dialog.choice().tableChanged);
}

}  // namespace
}  // namespace arkelon
