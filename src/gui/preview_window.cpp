/*
 * Shows one picture full-screen until any key or a left or right click. readFitted decodes the
 * picture already shrunk to the screen size, and the PreviewWindow constructor keeps that image
 * with its centred top-left corner. paintEvent then fills the window colour and draws the image at
 * that point. QtPictureViewer::show runs the window modally, notes the pointer position before it,
 * and can put the pointer back 50 pixels lower afterwards.
 */
#include "gui/preview_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "app/picture_fit.h"
#include "gui/qt_look.h"

namespace arkelon {

QImage readFitted(const QString& path, QSize box) {
    QImageReader reader(path);
    // Applies the orientation stored in the file while reading.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid()) {
        const PixelSize fitted = shrinkToFit({full.width(), full.height()}, {box.width(), box.height()});
        // A picture that shrinks to nothing in either direction gives an empty image rather than a
        // zero-size read.
        if (fitted.width <= 0 || fitted.height <= 0) return {};
        if (fitted.width != full.width() || fitted.height != full.height())
            reader.setScaledSize({fitted.width, fitted.height});
    }
    QImage image = reader.read();
    // When the size was known beforehand, the reader has already scaled the picture, so only
    // formats without a known size go on to the scaling below.
    if (image.isNull() || full.isValid()) return image;
    // A format that does not tell its size before reading.
    const PixelSize fitted = shrinkToFit({image.width(), image.height()}, {box.width(), box.height()});
    return image.scaled(fitted.width, fitted.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

PreviewWindow::PreviewWindow(const std::string& path, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(area);
    setCursor(Qt::ArrowCursor);
    shown_ = readFitted(qText(path), area.size());
    const PixelPoint at = centredOnScreen({shown_.width(), shown_.height()}, {area.width(), area.height()});
    at_ = {at.x, at.y};
}

void PreviewWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!shown_.isNull()) painter.drawImage(at_, shown_);
}

void PreviewWindow::keyPressEvent(QKeyEvent*) { accept(); }

void PreviewWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) accept();
}

void QtPictureViewer::show(const std::string& path) {
    const QPoint pointer = QCursor::pos();
    PreviewWindow window(path);
    window.exec();
    if (movePointer_) QCursor::setPos(pointer + QPoint(0, 50));
}

}  // namespace arkelon
