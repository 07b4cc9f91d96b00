/*
 * Small Qt helpers for a font, text colour, window size limits and captioned bitmap buttons.
 */
#include "ui/qt_look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/bitmap_button.h"

namespace arkelon {

QFont boldArial16() {
    QFont font("Arial");
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // Both roles are set, so labels (WindowText) and editable text (Text) take the colour.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void setWindowSizeLimits(QWidget* window, int width, int height) {
    window->resize(width, height);
    window->setMinimumSize(width, height);
    // The maximum is 1024x768 shrunk to the primary screen's available area, but never below the
    // minimum just set. An 800x600 window with 1280x720 available gets a maximum of 1024x720; a
    // 1200x900 one gets 1200x900.
    QSize maximum(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        maximum = maximum.boundedTo(screen->availableGeometry().size());
    window->setMaximumSize(maximum.expandedTo(window->minimumSize()));
}

BitmapButton* namedButton(const char* caption, const std::array<int, 4>& bitmaps, const char* name, const char* tip,
                          QWidget* parent) {
    auto* button = new BitmapButton(bitmaps, parent);
    button->setText(caption);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

}  // namespace arkelon
