#include "app/startup.h"

#include "app/command_line.h"
#include "app/os_table.h"
#include "app/program_folders.h"
#include "vault/compression_filters.h"
#include "platform/screen_info.h"
#include "platform/instance_lock.h"
#include "platform/system_info.h"
#include "ui/prompts.h"
#include "vault/vault_queries.h"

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
    showError(services.prompts, "An error occurred during startup.     \nError: Unable to create mutex.     ");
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

// Runs the headless modes; false when the main window is to open with `vaultPath`.
bool runHeadless(std::string_view argument, const ProgramFolders& folders, StartupServices& services,
                 std::vector<std::string>& filters, std::string& vaultPath) {
    if (argument.size() <= 8) return false;
    filters = loadFilters(folders);
    const CommandLine line = parseCommandLine(argument);
    switch (line.mode) {
        case StartMode::ScheduledSynchronize: {
            const TaskFile task = readTaskFile(line.path);
            if (task.vault.empty()) return false;
            const std::vector<ItemKey> keys = listItemKeys(task.vault);
            if (!keys.empty()) services.modes.synchronizeUnattended(keys, task.vault, task.email);
            emptyFolder(folders.temp());
            filters.clear();
            return true;
        }
        case StartMode::ItemShortcut:
            services.modes.launchItemShortcut(line.path);
            filters.clear();
            return true;
        case StartMode::MainWindow: vaultPath = line.path; return false;
    }
    return false;
}

}  // namespace

void runStartup(std::string_view argument, const ProgramFolders& folders, StartupServices& services,
                std::vector<std::string>& filters) {
    if (!singleInstance(services)) return;
    if (!displayAccepted(folders, services)) return;
    if (!systemAccepted(services)) return;
    std::string vaultPath;
    if (runHeadless(argument, folders, services, filters, vaultPath)) return;
    // Linux needs no scanner-control registration or graphics start-up here: SANE and Qt
    // start themselves.
    services.modes.runMainWindow(vaultPath);
}

}  // namespace arkelon
