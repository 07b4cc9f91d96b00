/*
 * Shows launch-time status messages in a small window, or on stderr when no QApplication exists
 * yet. The window is created on the first non-empty message and hidden when given empty text.
 * repaint() lets it reach the screen while the launch blocks the event loop. The wait cursor is
 * tracked by a flag, so restores always match sets, and the destructor removes any cursor still
 * showing.
 */
#include "gui/launch_notice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "gui/qt_look.h"

namespace arkelon {

LaunchNotice::LaunchNotice() = default;

LaunchNotice::~LaunchNotice() { setWaitCursor(false); }

void LaunchNotice::setStatus(std::string_view text) {
    // Before the application object exists, messages go to stderr instead, and an empty message
    // prints nothing.
    if (!qApp) {
        if (!text.empty()) {
            std::fprintf(stderr, "Arkelon: %.*s\n", static_cast<int>(text.size()), text.data());
            std::fflush(stderr);
        }
        return;
    }
    // Empty text hides the window but keeps it, so a later message reuses it.
    if (text.empty()) {
        if (window_) window_->hide();
        return;
    }
    // Built once; the label and layout are children of window_ and are freed with it.
    if (!window_) {
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle("Arkelon");
        window_->setObjectName("launchNotice");
        line_ = new QLabel(window_.get());
        line_->setObjectName("status");
        line_->setFont(boldArial16());
        line_->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(24, 18, 24, 18);
        layout->addWidget(line_);
    }
    line_->setText(qText(text));
    // adjustSize fits the window to the new text before it is shown.
    window_->adjustSize();
    window_->show();
}

void LaunchNotice::repaint() {
    if (!window_ || !window_->isVisible()) return;
    // Nothing else runs while the launch waits: the window is drawn now or not at all, so it
    // is given a moment to reach the screen first.
    QElapsedTimer shown;
    shown.start();
    // Waits at most 1000 ms for the window to be exposed; each pass runs events for up to 20 ms
    // and then sleeps 10 ms.
    while (!(window_->windowHandle() && window_->windowHandle()->isExposed()) && shown.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    // Draws the window synchronously, then flushes pending events so the paint reaches the screen.
    window_->repaint();
    QCoreApplication::processEvents();
}

void LaunchNotice::setWaitCursor(bool waiting) {
    // The waiting_ flag keeps pushes and pops of the override cursor balanced, so repeated calls
    // with the same value do nothing.
    if (!qApp || waiting == waiting_) return;
    waiting_ = waiting;
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace arkelon
