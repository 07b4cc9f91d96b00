#pragma once
// The uninstaller and the cleanup program without windows: the in-use check through the
// single-instance lock, the scheduled task of this installation, the private copy of the
// cleanup program, and the removal itself.
#include <optional>
#include <string>
#include <vector>

#include "core/ports/pause.h"

namespace arkelon {

class DesktopCaches;
class InstanceLock;
class Prompts;
class TaskScheduler;

inline constexpr const char* kUninstallerTitle = "Arkelon Uninstaller";
inline constexpr const char* kRemovedText = "Arkelon has been removed from this computer.";

// Step 1 of "Yes": true when no Arkelon runs; the lock then stays held, so that none starts
// while the uninstaller works. Otherwise the box, and nothing has changed.
bool claimForUninstall(InstanceLock& lock, Prompts& prompts);

// The status line of the ten-second sequence at step `i`; empty where it does not change.
std::string uninstallStatus(int step);

// Removes the scheduled task of the installation in `programFolder`; failures are silent.
void removeScheduledTask(TaskScheduler& scheduler, const std::string& programFolder);

// Copies `programFolder`/delete to a new private folder below `tempRoot` under the name
// "uninstall"; the copy's path, or nothing when it could not be made.
std::optional<std::string> copyCleanupProgram(const std::string& programFolder, const std::string& tempRoot);

// The folder the cleanup program works in: $TMPDIR when absolute, else /tmp.
std::string temporaryRoot();

struct CleanupServices {
    Prompts& prompts;
    InstanceLock& lock;
    DesktopCaches& caches;
    std::string home;
    std::string dataHome;
    Pause wait;
};

struct CleanupResult {
    int exitCode = 0;
    bool showDialog = false;
    std::string text;  // for the dialog
};

// The cleanup program with its whole parameter text.
CleanupResult runCleanup(const std::string& parameter, CleanupServices& services);

// Removes the running copy at `executable` and its private folder, when it is such a copy.
void removeOwnCopy(const std::string& executable);

}  // namespace arkelon
