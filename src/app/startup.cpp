#include "app/startup.h"

#include <optional>

#include "app/command_line.h"
#include "app/os_table.h"
#include "core/ops/synchronize_unattended.h"
#include "core/pack/compression_filters.h"
#include "core/ports/instance_lock.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/ports/screen_info.h"
#include "core/ports/system_info.h"
#include "core/settings/program_folders.h"

namespace arkelon {

namespace {

// Each check shows its refusal and leaves its text in `refused`.
void refuse(StartupServices& services, std::string& refused, const std::string& text,
            std::string_view title = kProgramTitle) {
    showError(services.prompts, text, title);
    refused = text;
}

bool singleInstance(StartupServices& services, std::string& refused) {
    switch (services.lock.acquire("TMRQ")) {
        case LockResult::Acquired: return true;
        case LockResult::AlreadyHeld:
            refuse(services, refused, "Arkelon is already running on this PC.     ");
            return false;
        case LockResult::Failed: break;
    }
    const std::string problem = services.lock.problem();
    refuse(services, refused,
           "An error occurred during startup.     \nError: Unable to create mutex.     " +
               (problem.empty() ? "" : "\n" + problem));
    return false;
}

bool displayAccepted(const ProgramFolders& folders, StartupServices& services, std::string& refused) {
    const auto dpi = services.display.logicalDpiY();
    if (!dpi || *dpi == 96) return true;
    refuse(services, refused, "Display DPI must be set to: Normal size (96 DPI).      ", "Display Setup");
    ensureFolder(folders.temp());
    services.modes.showHelpTopic(kDisplayHelpTopic);
    return false;
}

bool systemAccepted(StartupServices& services, std::string& refused) {
    if (osAccepted(osName(services.system.version()))) return true;
    refuse(services, refused, "Minimum Requirements: 2000/XP/2003/Vista.    ", "OS Requirements");
    return false;
}

int exitStatus(bool done) { return done ? kExitDone : kExitNotDone; }

// A scheduled run that does not synchronize says why in a Sync log: cron keeps no output.
void logUnsynchronized(const std::string& taskFile, const std::string& vault, std::string_view why,
                       const ProgramFolders& folders, Prompts& prompts) {
    const std::string unwritten = logUnsynchronizedRun(vault, taskFile, unpaddedText(why, " "), folders);
    if (!unwritten.empty()) showError(prompts, unwritten);
}

// Runs the headless modes and gives their exit status; nothing when the main window is to
// open with `vaultPath`.
std::optional<int> runHeadless(const CommandLine& line, const ProgramFolders& folders, StartupServices& services,
                               std::vector<std::string>& filters, std::string& vaultPath) {
    switch (line.mode) {
        case StartMode::ScheduledSynchronize: {
            const TaskFile task = readTaskFile(line.path);
            bool done = false;
            if (task.problem.empty()) {
                done = services.modes.synchronizeUnattended(task.vault, task.email);
            } else {
                // Never the window instead: under cron it would hold the lock with nobody to close it.
                showError(services.prompts, task.problem + " " + line.path);
                logUnsynchronized(line.path, {}, task.problem, folders, services.prompts);
            }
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
    return parseCommandLine(argument).mode != StartMode::MainWindow;
}

int runStartup(std::string_view argument, const ProgramFolders& folders, StartupServices& services,
               std::vector<std::string>& filters) {
    // Installed where the user cannot write, the state lives in the user's own folders.
    ensureStateFolders(folders);
    const CommandLine line = parseCommandLine(argument);
    std::string refused;
    if (!singleInstance(services, refused) || !displayAccepted(folders, services, refused) ||
        !systemAccepted(services, refused)) {
        if (line.mode == StartMode::ScheduledSynchronize)
            logUnsynchronized(line.path, readTaskFile(line.path).vault, refused, folders, services.prompts);
        return kExitNotDone;
    }
    std::string vaultPath;
    if (argument.size() > 8) filters = loadFilters(folders);
    if (const auto status = runHeadless(line, folders, services, filters, vaultPath)) return *status;
    // Linux needs no scanner-control registration or graphics start-up here: SANE and Qt
    // start themselves.
    return exitStatus(services.modes.runMainWindow(vaultPath));
}

}  // namespace arkelon
