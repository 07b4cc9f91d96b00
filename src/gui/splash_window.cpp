/*
 * Shows a frameless splash picture over an owner window, centred on its screen, for
 * kShownMilliseconds and then closes it. showFor refuses when the picture is null or another
 * SplashWindow is already a top-level window. The window deletes itself on close and asks its
 * owner to repaint.
 */
#include "gui/splash_window.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include "gui/artwork.h"

namespace arkelon {

bool SplashWindow::showFor(QWidget* owner) {
    return showFor(owner, artwork(kSplashPicture));
}

bool SplashWindow::showFor(QWidget* owner, const QPixmap& picture) {
    if (picture.isNull()) return false;
    // Scanning the top-level widgets keeps at most one splash up at a time.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<SplashWindow*>(window)) return false;
    }
    (new SplashWindow(owner, picture))->show();
    return true;
}

SplashWindow::SplashWindow(QWidget* owner, const QPixmap& picture)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(picture), owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(picture.size());
    // With no owner the primary screen is used; if there is no screen at all, the window keeps its
    // default position.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->geometry().center() - rect().center());
    timer_.setSingleShot(true);
    timer_.setInterval(kShownMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &SplashWindow::finish);
    timer_.start();
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, picture_);
}

void SplashWindow::finish() {
    close();
    // owner_ is a QPointer, so this is skipped when the owner has been destroyed in the meantime.
    if (owner_) owner_->update();
}

}  // namespace arkelon
