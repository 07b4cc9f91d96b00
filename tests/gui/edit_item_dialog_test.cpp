/*
 * Tests the single-item edit dialog and the multiple-item edit dialog, finding their child widgets
 * by object name. The fixture's editor() offers four choices and records every tip into tips, and
 * the view holds an 81-character description. The tests check which fields and view buttons show,
 * which choice buttons are enabled, and what a click or a close returns. They also check which
 * boxes the multiple edit returns on Save, and that Cancel returns none.
 */
#include "gui/edit_item_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "gui/edit_items_dialog.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

class EditItemDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }

    ItemEditor editor(const ItemEditView& shown) {
        return ItemEditor(shown,
                          {EditChoice::Category, EditChoice::Description, EditChoice::SyncLocation, EditChoice::Label},
                          [this](std::string_view s) { tips.emplace_back(s); });
    }
    static QAbstractButton* button(QDialog& dialog, const QString& name) {
        return dialog.findChild<QAbstractButton*>(name);
    }
    static QString field(QDialog& dialog, int id) {
        // Fields are found by the object name "field" plus the id; a missing field would
        // dereference null.
        return dialog.findChild<QLineEdit*>("field" + QString::number(id))->text();
    }

    // With 81 characters the description's view button shows, and the second test's 80 hides it.
    ItemEditView view{"Vault Item:  report.doc   Revision:  2", std::string(81, 'd'), "Work", "urgent",
                      "/docs/report.doc", "Original File Size: 2KB    Vault Item Size: 1KB    Packed: 50%    "
                                          "Arkelon Compressed: Yes"};
    std::vector<std::string> tips;
    test::ScriptedPrompts prompts;
};

TEST_F(EditItemDialogTest, ShowsTheItemAndOnlyTheViewButtonsOfLongFields) {
    EditItemDialog dialog(editor(view), prompts);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Vault Item:  report.doc   Revision:  2");
    EXPECT_EQ(field(dialog, 1140), QString(81, 'd'));
    EXPECT_EQ(field(dialog, 1141), "Work");
    EXPECT_EQ(field(dialog, 1142), "urgent");
    EXPECT_EQ(field(dialog, 1143), "/docs/report.doc");
    EXPECT_EQ(field(dialog, 1225), QString::fromStdString(view.sizeSummary));
    // Only the long description's view button is visible; the other stays hidden.
    EXPECT_TRUE(button(dialog, "view1218")->isVisible());
    EXPECT_FALSE(button(dialog, "view1156")->isVisible());

    // The view button shows the full text as one prompt and leaves the dialog open.
    QTest::mouseClick(button(dialog, "view1218"), Qt::LeftButton);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, std::string(81, 'd'));
    EXPECT_TRUE(dialog.isVisible());

    // The four offered choices are enabled, and the buttons for choices not offered stay disabled.
    for (const int id : {1178, 1179, 1180, 1181}) EXPECT_TRUE(button(dialog, "button" + QString::number(id))->isEnabled());
    for (const int id : {1229, 1182, 1183, 1172, 1184})
        EXPECT_FALSE(button(dialog, "button" + QString::number(id))->isEnabled()) << id;
    EXPECT_EQ(button(dialog, "button1181")->toolTip(), "change item sync location on your PC");
}

TEST_F(EditItemDialogTest, AButtonClosesWithItsChoiceAndTheCloseBoxWithNone) {
    view.description = std::string(80, 'd');
    {
        EditItemDialog dialog(editor(view), prompts);
        dialog.show();
        EXPECT_FALSE(button(dialog, "view1218")->isVisible());
        QTest::mouseClick(button(dialog, "button1181"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.choice(), EditChoice::SyncLocation);
        // By the time the click closed the dialog, exactly this one tip had been recorded.
        EXPECT_EQ(tips, std::vector<std::string>{"This should be used to update your vault item synchronize location "
                                                 "to another folder/file on your PC."});
    }
    EditItemDialog dialog(editor(view), prompts);
    dialog.show();
    // reject() is what the close box triggers, and the choice is then None.
    dialog.reject();
    EXPECT_EQ(dialog.choice(), EditChoice::None);
}

TEST_F(EditItemDialogTest, MultipleEditReturnsTheTickedBoxesOnlyOnSave) {
    EditItemsDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Vault Items");
    QTest::mouseClick(dialog.findChild<QCheckBox*>("labels"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QCheckBox*>("descriptions"), Qt::LeftButton);
    QTest::mouseClick(button(dialog, "save"), Qt::LeftButton);
    // choice() holds a value only after Save, and boxes left unticked read false.
    ASSERT_TRUE(dialog.choice().has_value());
    EXPECT_TRUE(dialog.choice()->descriptions);
    EXPECT_FALSE(dialog.choice()->categories);
    EXPECT_TRUE(dialog.choice()->labels);

    EditItemsDialog cancelled;
    cancelled.show();
    QTest::mouseClick(cancelled.findChild<QCheckBox*>("categories"), Qt::LeftButton);
    // Cancel after ticking a box still returns no choice.
    QTest::mouseClick(button(cancelled, "cancel"), Qt::LeftButton);
    EXPECT_FALSE(cancelled.choice().has_value());
}

}  // namespace
}  // namespace arkelon
