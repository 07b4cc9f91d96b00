/*
 * Checks that WaitCursorSpeech sets the wait cursor as the application's override cursor for the
 * time the wrapped Speech speaks, and removes it afterwards. CursorWitness records the override
 * from inside speak, and the test then finds no override left.
 */
#include "gui/wait_cursor_speech.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "support/qt_app.h"

namespace arkelon {
namespace {

class CursorWitness final : public Speech {
public:
    void speak(std::string_view) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waitCursorShown = cursor && cursor->shape() == Qt::WaitCursor;
    }
    bool waitCursorShown = false;
};

TEST(WaitCursorSpeech, ShowsTheWaitCursorOnlyWhileSpeaking) {
    test::ensureQApplication();
    CursorWitness voice;
    WaitCursorSpeech speech(voice);
    speech.speak("This should be used to open another vault.");
    EXPECT_TRUE(voice.waitCursorShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace arkelon
