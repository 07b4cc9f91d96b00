/*
 * Checks whether the desktop clipboard offers an image and writes that image to a file as a 24-bit
 * BMP. ClipboardSave reports one of four outcomes: no image, an image that could not be read, a
 * file that could not be written, or a saved file.
 */
#include "gui/qt_clipboard_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "gui/qt_look.h"

namespace arkelon {

bool QtClipboardImage::holdsImage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

ClipboardSave QtClipboardImage::saveBitmap(const std::string& path) {
    if (!holdsImage()) return ClipboardSave::NoImage;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return ClipboardSave::Unreadable;
    // A BMP without alpha, as 24-bit bitmaps are read everywhere.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB888);
    return opaque.save(qText(path), "BMP") ? ClipboardSave::Saved : ClipboardSave::NotWritten;
}

}  // namespace arkelon
