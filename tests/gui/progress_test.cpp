/*
 * These tests check how an Escape press during long work turns into cancellation. userCancelled
 * asks the user only when the progress reports an escape, and the answer decides the result.
 * QtProgress records Escape typed into its status box only while its bar is shown, and takeEscape
 * hands each press out once. The last test checks that an Escape which closes a message box opened
 * meanwhile is not also counted by the progress.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include "gui/qt_progress.h"
#include "support/qt_app.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

TEST(UserCancelled, EscapeAsksAndTheAnswerDecides) {
    test::ScriptedProgress progress;
    test::ScriptedPrompts prompts;
    // With no pending escape, nothing is asked and the result is false.
    EXPECT_FALSE(userCancelled(progress, prompts));
    EXPECT_TRUE(prompts.shown().empty());

    // Each call uses up one escape and asks once: the No answer keeps the work going, and the Yes
    // answer cancels it.
    progress.escapes = 2;
    prompts.queue(Answer::No);
    prompts.queue(Answer::Yes);
    EXPECT_FALSE(userCancelled(progress, prompts));
    EXPECT_TRUE(userCancelled(progress, prompts));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>(2, "Do you want to cancel?     ")));
}

TEST(QtProgress, EscapeIsTakenOnlyWhileTheBarShows) {
    test::ensureQApplication();
    QLineEdit status;
    QProgressBar bar;
    QtProgress progress(&status, &bar);

    // This Escape comes before showBar, so it is dropped rather than saved for later.
    QTest::keyClick(&status, Qt::Key_Escape);
    EXPECT_FALSE(progress.takeEscape());

    progress.showBar(true);
    progress.setRange(0, 10);
    progress.setPosition(4);
    progress.setStatus("Adding a.txt");
    QTest::keyClick(&status, Qt::Key_Escape);
    EXPECT_TRUE(progress.takeEscape());
    // A second take right after the first finds nothing, since each press is handed out once.
    EXPECT_FALSE(progress.takeEscape());
    EXPECT_EQ(status.text(), "Adding a.txt");
    EXPECT_EQ(bar.value(), 4);
    EXPECT_FALSE(bar.isHidden());
}

TEST(QtProgress, EscapeInABoxOpenedMeanwhileAnswersTheBoxOnly) {
    test::ensureQApplication();
    QLineEdit status;
    QProgressBar bar;
    QtProgress progress(&status, &bar);
    progress.showBar(true);
    QMessageBox box(QMessageBox::Question, "Arkelon", "Do you want to cancel?     ", QMessageBox::Yes | QMessageBox::No);
    bool openAfterEscape = false;
    // The zero-delay timer fires inside box.exec's event loop. If Escape failed to close the box,
    // the Yes click would make exec return Yes and the check below would fail.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&box, Qt::Key_Escape);
        openAfterEscape = box.isVisible();
        if (openAfterEscape) box.button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(box.exec(), QMessageBox::No);
    EXPECT_FALSE(openAfterEscape);
    EXPECT_FALSE(progress.takeEscape());
}

}  // namespace
}  // namespace arkelon
