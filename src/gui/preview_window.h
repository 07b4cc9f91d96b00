#pragma once
// The full-screen picture preview: borderless over the whole primary screen, the picture shrunk
// to fit and centred; any key or a left or right click closes it.
#include <QDialog>
#include <QImage>

#include "core/ports/picture_viewer.h"

namespace arkelon {

class PreviewWindow final : public QDialog {
public:
    explicit PreviewWindow(const std::string& path, QWidget* parent = nullptr);

    // The picture as drawn, empty when the file could not be read.
    const QImage& shown() const { return shown_; }
    QPoint shownAt() const { return at_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage shown_;
    QPoint at_;
};

// Reads the picture at the size it is shown in `box`, so that a picture larger than Qt's
// decoding limit still shows. Empty when it cannot be read.
QImage readFitted(const QString& path, QSize box);

class QtPictureViewer final : public PictureViewer {
public:
    // `movePointer`: afterwards the pointer goes to where it was, 50 pixels lower.
    explicit QtPictureViewer(bool movePointer = false) : movePointer_(movePointer) {}
    void show(const std::string& path) override;

private:
    bool movePointer_;
};

}  // namespace arkelon
