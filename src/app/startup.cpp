#include "app/startup.h"

#include <optional>

#include "app/command_line.h"
#include "app/os_table.h"
#include "core/pack/compression_filters.h"
#include "core/ports/instance_lock.h"
#include "core/ports/prompts.h"
#include "core/ports/screen_info.h"
#include "core/ports/system_info.h"
#include "core/settings/program_folders.h"

namespace arkelon {

namespace {

bool singleInstance(StartupServices& services) {
    switch (services.lock.acquire("TMRQ")) {
        case LockResult::Acquired: return true;
        case LockResult::AlreadyHeld:
            showError(services.prompts, "Arkelon is already running on this PC.     ");
            return false;
        case LockResult::Failed: break;
    }
    const std::string problem = services.lock.problem();
    showError(services.prompts, "An error occurred during startup.     \nError: Unable to create mutex.     " +
                                    (problem.empty() ? "" : "\n" + problem));
    return false;
}

bool displayAccepted(const ProgramFolders& folders, StartupServices& services) {
    const auto dpi = services.display.logicalDpiY();
    if (!dpi || *dpi == 96) return true;
    showError(services.prompts, "Display DPI must be set to: Normal size (96 DPI).      ", "Display Setup");
    ensureFolder(folders.temp());
    services.modes.showHelpTopic(kDisplayHelpTopic);
    return false;
}

bool systemAccepted(StartupServices& services) {
    if (osAccepted(osName(services.system.version()))) return true;
    showError(services.prompts, "Minimum Requirements: 2000/XP/2003/Vista.    ", "OS Requirements");
    return false;
}

int exitStatus(bool done) { return done ? kExitDone : kExitNotDone; }

// Runs the headless modes and gives their exit status; nothing when the main window is to
// open with `vaultPath`.
std::optional<int> runHeadless(std::string_view argument, const ProgramFolders& folders, StartupServices& services,
                               std::vector<std::string>& filters, std::string& vaultPath) {
    if (argument.size() <= 8) return std::nullopt;
    filters = loadFilters(folders);
    const CommandLine line = parseCommandLine(argument);
    switch (line.mode) {
        case StartMode::ScheduledSynchronize: {
            const TaskFile task = readTaskFile(line.path);
            if (task.vault.empty()) return std::nullopt;
            const bool done = services.modes.synchronizeUnattended(task.vault, task.email);
            emptyFolder(folders.temp());
            filters.clear();
            return exitStatus(done);
        }
        case StartMode::ItemShortcut: {
            const bool done = services.modes.launchItemShortcut(line.path);
            filters.clear();
            return exitStatus(done);
        }
        case StartMode::MainWindow: vaultPath = line.path; return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool runsWithoutWindow(std::string_view argument) {
    const CommandLine line = parseCommandLine(argument);
    switch (line.mode) {
        case StartMode::ScheduledSynchronize: return !readTaskFile(line.path).vault.empty();
        case StartMode::ItemShortcut: return true;
        case StartMode::MainWindow: break;
    }
    return false;
}

int runStartup(std::string_view argument, const ProgramFolders& folders, StartupServices& services,
               std::vector<std::string>& filters) {
    if (!singleInstance(services)) return kExitNotDone;
    // Installed where the user cannot write, the state lives in the user's own folders.
    ensureStateFolders(folders);
    if (!displayAccepted(folders, services)) return kExitNotDone;
    if (!systemAccepted(services)) return kExitNotDone;
    std::string vaultPath;
    if (const auto status = runHeadless(argument, folders, services, filters, vaultPath)) return *status;
    // Linux needs no scanner-control registration or graphics start-up here: SANE and Qt
    // start themselves.
    return exitStatus(services.modes.runMainWindow(vaultPath));
}

}  // namespace arkelon
