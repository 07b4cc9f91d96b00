#pragma once
// The program's entry sequence: one instance, display and system checks, then the mode the
// command line names.
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

class ScreenInfo;
class InstanceLock;
class ProgramFolders;
class Prompts;
class SystemInfo;

// The program's exit statuses, so that cron and scripts can tell a run that did what it was
// asked from one that did not (already running, refused, no display for the window, a vault
// that the scheduled synchronize could not open).
inline constexpr int kExitDone = 0;
inline constexpr int kExitNotDone = 1;

// What each mode runs; each says whether it did its work. Features fill these in as they arrive.
class StartupModes {
public:
    virtual ~StartupModes() = default;
    // Unattended synchronize of the vault a task file names; ends the program. False when the
    // vault could not be opened or read.
    virtual bool synchronizeUnattended(const std::string& vaultPath, const std::string& email) = 0;
    // Opens the item named by a desktop shortcut's parameter file; ends the program.
    virtual bool launchItemShortcut(const std::string& parameterFile) = 0;
    // The help window at a topic, for users whose display is refused.
    virtual void showHelpTopic(int topic) = 0;
    // The main window, modal; an empty path opens no vault. False when it cannot be shown.
    virtual bool runMainWindow(const std::string& vaultPath) = 0;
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

// True when the argument names a mode without a window: a task file, whatever it holds, or an
// item shortcut. Such runs need no display at all.
bool runsWithoutWindow(std::string_view argument);

// Runs start-up to the end of the chosen mode and gives the exit status. `filters` is the
// compression filter list.
int runStartup(std::string_view argument, const ProgramFolders& folders, StartupServices& services,
                std::vector<std::string>& filters);

}  // namespace arkelon
