#include "gui/qt_progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>

#include "gui/qt_look.h"

namespace arkelon {

QtProgress::QtProgress(QLineEdit* statusLine, QProgressBar* bar) : status_(statusLine), bar_(bar) {
    qApp->installEventFilter(this);
}

QtProgress::~QtProgress() {
    if (waiting_) QApplication::restoreOverrideCursor();
}

void QtProgress::setStatus(std::string_view text) {
    if (status_) status_->setText(qText(text));
}

void QtProgress::showBar(bool visible) {
    busy_ = visible;
    if (bar_) bar_->setVisible(visible);
}

void QtProgress::setRange(int low, int high) {
    if (bar_) bar_->setRange(low, high);
}

void QtProgress::setPosition(int position) {
    if (bar_) bar_->setValue(position);
}

void QtProgress::repaint() {
    if (status_) status_->repaint();
    if (bar_ && bar_->isVisible()) bar_->repaint();
}

void QtProgress::setWaitCursor(bool waiting) {
    if (waiting == waiting_) return;
    waiting_ = waiting;
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool QtProgress::takeEscape() {
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    return std::exchange(escape_, false);
}

bool QtProgress::eventFilter(QObject* watched, QEvent* event) {
    // Escape belongs to the running command only while one shows its progress bar, and never
    // to a box it opened: the cancel question itself answers Escape with No, and a press kept
    // for later would ask it again at once.
    if (busy_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        escape_ = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace arkelon
