#include "gui/qt_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/qt_app.h"

namespace arkelon {
namespace {

struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Answers the next modal box with `button` and records what it showed.
void answerNextBox(BoxSeen& seen, QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
        box->button(button)->click();
    });
}

class QtPromptsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    QtPrompts prompts;
    BoxSeen seen;
};

TEST_F(QtPromptsTest, MessageShowsTitleIconAndExactText) {
    answerNextBox(seen, QMessageBox::Ok);
    prompts.message(Icon::Error, "x.ddb is not a valid vault.     ", "Arkelon");
    EXPECT_EQ(seen.title, "Arkelon");
    EXPECT_EQ(seen.text, "x.ddb is not a valid vault.     ");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
}

TEST_F(QtPromptsTest, QuestionsReturnTheButtonPressed) {
    answerNextBox(seen, QMessageBox::Yes);
    EXPECT_EQ(prompts.ask(Buttons::YesNo, Icon::Question, "Sure?", "Arkelon"), Answer::Yes);
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, 2);

    answerNextBox(seen, QMessageBox::No);
    EXPECT_EQ(prompts.ask(Buttons::YesNo, Icon::Question, "Sure?", "Arkelon"), Answer::No);

    answerNextBox(seen, QMessageBox::Cancel);
    EXPECT_EQ(prompts.ask(Buttons::YesNoCancel, Icon::Question, "Sure?", "Arkelon"), Answer::Cancel);
    EXPECT_EQ(seen.buttons, 3);
}

}  // namespace
}  // namespace arkelon
