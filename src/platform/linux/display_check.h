#pragma once
// Whether the window can be shown, asked before any GUI object exists: Qt aborts the whole
// process when its platform cannot start, and a crontab that sets DISPLAY while nobody is
// logged in is common.
#include <optional>
#include <string>

namespace arkelon {

// Nothing when the window can open; otherwise why not, in words for the user. A platform
// named in QT_QPA_PLATFORM other than xcb is the user's choice and is not checked.
std::optional<std::string> displayProblem();

}  // namespace arkelon
