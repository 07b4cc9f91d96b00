#pragma once
// The one command-line argument chooses the mode. Suffixes are compared byte for byte.
#include <string>
#include <string_view>

namespace arkelon {

enum class StartMode { MainWindow, ScheduledSynchronize, ItemShortcut };

struct CommandLine {
    StartMode mode = StartMode::MainWindow;
    // Task file, shortcut file, or the vault for the main window (empty for none).
    std::string path;
};

CommandLine parseCommandLine(std::string_view argument);

struct TaskFile {
    std::string email;
    std::string vault;
    // Why the file gives no vault to synchronize: it cannot be read, names none, or names a
    // secure one. Empty when `vault` is usable.
    std::string problem;
};

// Reads "Email:" and "Vault:" lines; reading stops at "Vault:". Secure vaults are never
// synchronized unattended, so a ".ddbs" vault reads as none.
TaskFile readTaskFile(const std::string& path);

}  // namespace arkelon
