#pragma once
// The program's entry sequence: one instance, display and system checks, then the mode the
// command line names.
#include <string>
#include <string_view>
#include <vector>

#include "vault/item_key.h"

namespace arkelon {

class ScreenInfo;
class InstanceLock;
class ProgramFolders;
class Prompts;
class SystemInfo;

// What each mode runs. Features fill these in as they arrive.
class StartupModes {
public:
    virtual ~StartupModes() = default;
    // Unattended synchronize of a vault with at least one item; ends the program.
    virtual void synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                                       const std::string& email) = 0;
    // Opens the item named by a desktop shortcut's parameter file; ends the program.
    virtual void launchItemShortcut(const std::string& parameterFile) = 0;
    // The help window at a topic, for users whose display is refused.
    virtual void showHelpTopic(int topic) = 0;
    // The main window, modal; an empty path opens no vault.
    virtual void runMainWindow(const std::string& vaultPath) = 0;
};

struct StartupServices {
    InstanceLock& lock;
    ScreenInfo& display;
    SystemInfo& system;
    Prompts& prompts;
    StartupModes& modes;
};

// Help topic shown when the display resolution is refused (the function keys).
inline constexpr int kDisplayHelpTopic = 17;

// Runs start-up to the end of the chosen mode. `filters` is the compression filter list.
void runStartup(std::string_view argument, const ProgramFolders& folders, StartupServices& services,
                std::vector<std::string>& filters);

}  // namespace arkelon
