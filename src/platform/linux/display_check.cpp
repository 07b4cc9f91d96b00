/*
 * Checks before Qt starts whether an X display answers, unless QT_QPA_PLATFORM names a non-xcb
 * platform, by opening and at once closing a test connection to DISPLAY.
 */
#include "platform/linux/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace arkelon {

std::optional<std::string> displayProblem() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && !std::string_view(platform).starts_with("xcb")) return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "The window needs a display: set DISPLAY, or run Arkelon under xvfb-run.";
    // xcb_connect returns a connection object even on failure, so it is disconnected either way.
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed) return std::nullopt;
    return "The window needs a display, and none answers at DISPLAY=" + std::string(display) + ".";
}

}  // namespace arkelon
