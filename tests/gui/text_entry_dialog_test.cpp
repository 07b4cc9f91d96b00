/*
 * Runs the text entry dialog in its description, search and password modes, with scripted prompts
 * that record every message the dialog raises. In description mode a reserved word is refused with
 * an error and the window stays open until an accepted text is saved. Search mode also hands back
 * the field chosen in its combo box, and password mode masks the input and empties it on cancel.
 * The last test goes through QtPrompts, which runs the dialog modally, so its input is queued to
 * run once the dialog is the active modal widget.
 */
#include "gui/text_entry_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "gui/qt_prompts.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

class TextEntryDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    // Both helpers find parts by object name, so they depend on the dialog naming its box "text"
    // and its buttons "save" and "cancel".
    static QLineEdit* edit(QDialog& dialog) { return dialog.findChild<QLineEdit*>("text"); }
    static void click(QDialog& dialog, const char* button) {
        QTest::mouseClick(dialog.findChild<QAbstractButton*>(button), Qt::LeftButton);
    }
    test::ScriptedPrompts prompts;
};

TEST_F(TextEntryDialogTest, KeepsARefusedTextOpenAndHandsBackAnAcceptedOne) {
    TextEntryDialog dialog({"Add Description", TextEntryMode::Description, "none", {}}, prompts);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Add Description");
    EXPECT_EQ(edit(dialog)->text(), "none");
    EXPECT_EQ(edit(dialog)->maxLength(), 330);
    EXPECT_EQ(edit(dialog)->font().pixelSize(), 16);
    EXPECT_TRUE(edit(dialog)->font().bold());
    EXPECT_EQ(edit(dialog)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog.findChild<QComboBox*>(), nullptr);

    // The preset "none" is refused on save. The trailing spaces are part of the expected message
    // text.
    click(dialog, "save");
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"\"none\" is a reserved keyword and can not be used in this context.     "});
    EXPECT_EQ(prompts.shown().at(0).icon, Icon::Error);
    EXPECT_TRUE(dialog.isVisible());

    edit(dialog)->clear();
    QTest::keyClicks(edit(dialog), "Invoices 2008");
    // Once a word that is not reserved is typed, save accepts and closes, and entered() holds
    // exactly what was typed.
    click(dialog, "save");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.entered().text, "Invoices 2008");
}

TEST_F(TextEntryDialogTest, SearchModeReturnsItsFieldAndPasswordsAreMasked) {
    TextEntryDialog search({"Find Items - Select Filter", TextEntryMode::Search, {}, SearchField::FileNames}, prompts);
    search.show();
    auto* fields = search.findChild<QComboBox*>("searchField");
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->count(), 3);
    EXPECT_EQ(fields->currentText(), "search file names");
    // Index 2 of the three fields comes back as SearchField::Labels.
    fields->setCurrentIndex(2);
    QTest::keyClicks(edit(search), "none");
    // Return accepts the dialog. In search mode "none" is taken as typed, not refused as it is in
    // description mode.
    QTest::keyClick(edit(search), Qt::Key_Return);
    EXPECT_EQ(search.result(), QDialog::Accepted);
    EXPECT_EQ(search.entered().text, "none");
    EXPECT_EQ(search.entered().searchField, SearchField::Labels);

    TextEntryDialog password({"Enter Encryption Key", TextEntryMode::Password, {}, {}}, prompts);
    password.show();
    EXPECT_EQ(edit(password)->echoMode(), QLineEdit::Password);
    QTest::keyClicks(edit(password), "secret");
    click(password, "cancel");
    EXPECT_EQ(password.result(), QDialog::Rejected);
    // Cancel empties the password box, so the typed key is not left in the widget.
    EXPECT_EQ(edit(password)->text(), "");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(TextEntryDialogTest, QtPromptsRunsItModally) {
    QtPrompts qtPrompts;
    // enterText blocks in the dialog's own loop, so the typing and the click on save are queued to
    // run inside it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TextEntryDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(edit(*dialog), "Letters");
        click(*dialog, "save");
    });
    const auto entered = qtPrompts.enterText({"Add Category", TextEntryMode::Description, {}, {}});
    ASSERT_TRUE(entered.has_value());
    EXPECT_EQ(entered->text, "Letters");
}

}  // namespace
}  // namespace arkelon
