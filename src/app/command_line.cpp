/*
 * parseCommandLine picks the start mode from the suffix of the one argument; readTaskFile turns a
 * scheduled task file into an email, a vault and a problem text.
 */
#include "app/command_line.h"

#include <cerrno>

#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/settings/settings_catalogue.h"
#include "core/settings/settings_file.h"

namespace arkelon {

CommandLine parseCommandLine(std::string_view argument) {
    // Quotes count towards this length test but not towards the suffix tests.
    if (argument.size() <= 8) return {};
    // One leading and one trailing quote are dropped separately, so "x.ddb" with quotes becomes
    // x.ddb; arguments of 8 bytes or fewer give the main window with no path.
    if (argument.front() == '"') argument.remove_prefix(1);
    if (!argument.empty() && argument.back() == '"') argument.remove_suffix(1);
    const std::string path(argument);
    // Tested in this order and case-sensitively; "ddbs" has no dot, so it also matches ".ddbs".
    if (endsWith(argument, "task.ini")) return {StartMode::ScheduledSynchronize, path};
    if (endsWith(argument, ".dat")) return {StartMode::ItemShortcut, path};
    if (endsWith(argument, ".ddb") || endsWith(argument, "ddbs")) return {StartMode::MainWindow, path};
    return {};
}

TaskFile readTaskFile(const std::string& path) {
    TaskFile task;
    // Cleared so that a read failure that sets no errno reports EIO rather than an older error.
    errno = 0;
    const auto file = SettingsFile::read(path, kWholeLines, 5);
    if (!file) {
        task.problem = systemErrorText(errno != 0 ? errno : EIO);
        return task;
    }
    for (const std::string& line : file->lines()) {
        // Only an Email line before the Vault line is read; a later Email line wins over an
        // earlier one.
        if (line.starts_with(settings::kEmailKey)) task.email = line.substr(settings::kEmailKey.size());
        if (line.starts_with(settings::kVaultKey)) {
            task.vault = line.substr(settings::kVaultKey.size());
            // Unlike the suffix tests of the command line, this one ignores case.
            if (endsWithNoCase(task.vault, "ddbs")) {
                task.problem = "A secure vault is never synchronized unattended.";
                task.vault.clear();
            }
            break;
        }
    }
    // Covers both a missing Vault line and an empty value after the key.
    if (task.vault.empty() && task.problem.empty()) task.problem = "The task file names no vault.";
    return task;
}

}  // namespace arkelon
