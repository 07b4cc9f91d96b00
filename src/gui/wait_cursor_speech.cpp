/*
 * Wraps another Speech so the wait cursor shows while that voice's speak call runs.
 */
#include "gui/wait_cursor_speech.h"

#include <QCursor>
#include <QGuiApplication>

namespace arkelon {

void WaitCursorSpeech::speak(std::string_view sentence) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    voice_.speak(sentence);
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace arkelon
