#pragma once
// Edit → Shortcut, and the launch a desktop shortcut starts.
#include <chrono>
#include <string>
#include <vector>

namespace arkelon {

class OpenWithApp;
class ProgramFolders;
class Progress;
class Prompts;

// Marks the launchers this program writes, so that it replaces only its own.
inline constexpr std::string_view kItemShortcutMarker = "X-Arkelon-ItemShortcut";

struct ShortcutPlace {
    const ProgramFolders& folders;
    std::string programPath;    // the running program, started by the launcher
    std::string iconPath;       // the launcher's icon
    std::string desktopFolder;  // where the launcher goes; made when missing
};

// For the selected row `rowKey` of the vault at `vaultPath`. True when both the parameter
// file and the launcher were written.
bool createItemShortcut(const ShortcutPlace& place, Prompts& prompts, const std::string& vaultPath, bool secure,
                        const std::string& rowKey);

// What a launch shows and how long it waits for a vault another program holds.
struct ShortcutLaunchServices {
    Prompts& prompts;
    OpenWithApp& apps;
    // Shows that the launch is waiting for the vault, for as long as it waits.
    Progress& progress;
    std::chrono::milliseconds busyWait;
};

// The item-shortcut start of the program; true when the item was opened.
bool launchItemShortcut(const std::string& parameterFile, const ProgramFolders& folders,
                        const std::vector<std::string>& filters, const ShortcutLaunchServices& services);

}  // namespace arkelon
