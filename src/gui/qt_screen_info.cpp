/*
 * Reads the primary screen's vertical logical DPI, rounded to a whole number; empty when no screen
 * exists.
 */
#include "gui/qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace arkelon {

std::optional<int> QtScreenInfo::logicalDpiY() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

}  // namespace arkelon
