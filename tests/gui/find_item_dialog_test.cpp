/*
 * Tests the find dialog over a fixed list of items built with FindItemRules and scripted prompts.
 * Typing into the text field filters the result view. The tests read the model's headings and
 * columns, move the selection with Down, extract an item, and check column widths. column()
 * collects one column's texts from the view's model in row order.
 */
#include "gui/find_item_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include "gui/bitmap_button.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

std::vector<FoundItem> items() {
    // The first text of each item is what chosen() returns; the other five follow the five
    // headings in order.
    return {{"/d/alpha.txt|1", "alpha.txt", "first", "none", "none", "1"},
            {"/d/Äpfel.doc|2", "Äpfel.doc", "fruit", "Urgent", "food", "2"},
            {"/d/beta.txt|1", "beta.txt", "second", "none", "none", "1"}};
}

QStringList column(const QTreeView* view, int column) {
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

TEST(FindItemDialogTest, TypingListsMatchesAndKeysMoveTheSelection) {
    test::ensureQApplication();
    test::ScriptedPrompts prompts;
    FindItemRules rules(items(), prompts);
    FindItemDialog dialog(rules);
    dialog.show();

    QStringList headings;
    for (int c = 0; c < 5; ++c) headings << dialog.resultView()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"File Name", "Description", "Label", "Category", "Revision"}));

    // After "t" no rows show; after "tx" the two .txt items show, in list order.
    QTest::keyClicks(dialog.textField(), "t");
    EXPECT_EQ(dialog.resultView()->model()->rowCount(), 0);
    QTest::keyClicks(dialog.textField(), "x");
    EXPECT_EQ(column(dialog.resultView(), 0), (QStringList{"alpha.txt", "beta.txt"}));
    EXPECT_FALSE(dialog.extractButton()->isEnabled());

    // "äP" finds "Äpfel.doc", so matching ignores case for non-ASCII letters too.
    dialog.textField()->setText(QString::fromUtf8("äP"));
    EXPECT_EQ(column(dialog.resultView(), 2), QStringList{"Urgent"});
    // Down from the text field selects the first row and enables Extract.
    QTest::keyClick(dialog.textField(), Qt::Key_Down);
    EXPECT_TRUE(dialog.extractButton()->isEnabled());
    EXPECT_EQ(dialog.resultView()->currentIndex().row(), 0);
    QTest::mouseClick(dialog.extractButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), "/d/Äpfel.doc|2");
    EXPECT_TRUE(prompts.texts().empty());
}

TEST(FindItemDialogTest, TheFileNameColumnShowsWholeNames) {
    test::ensureQApplication();
    test::ScriptedPrompts prompts;
    const std::string longName = "quarterly-report-for-the-board-2026-final.pdf";
    FindItemRules rules({{"/d/" + longName + "|1", longName, "q", "none", "none", "1"},
                         {"/d/qa.txt|1", "qa.txt", "q", "none", "none", "1"}},
                        prompts);
    FindItemDialog dialog(rules);
    dialog.show();
    QTest::keyClicks(dialog.textField(), "qa");
    ASSERT_EQ(dialog.resultView()->model()->rowCount(), 1);
    // For a short name the first column is 140 wide. A long match widens it past the name's text
    // width, while the description column stays at 170.
    EXPECT_EQ(dialog.resultView()->columnWidth(0), 140);
    dialog.textField()->clear();
    QTest::keyClicks(dialog.textField(), "rt");
    ASSERT_EQ(dialog.resultView()->model()->rowCount(), 1);
    const QFontMetrics metrics(dialog.resultView()->font());
    EXPECT_GT(dialog.resultView()->columnWidth(0), metrics.horizontalAdvance(QString::fromStdString(longName)));
    EXPECT_EQ(dialog.resultView()->columnWidth(1), 170);
}

}  // namespace
}  // namespace arkelon
