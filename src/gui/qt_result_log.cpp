/*
 * Hands result logs to showLog with the stored folders and parent.
 */
#include "gui/qt_result_log.h"

#include "gui/help_window.h"

namespace arkelon {

void QtResultLog::show(const std::string& caption, const std::vector<std::string>& lines) {
    showLog(folders_, caption, lines, parent_);
}

}  // namespace arkelon
