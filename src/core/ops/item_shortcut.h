#pragma once
// A desktop shortcut to one vault item: its parameter file, and the launch that synchronizes
// the vault and writes the item's newest revision back where it came from.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/store/connection.h"

namespace arkelon {

class ProgramFolders;

struct ShortcutFile {
    std::string vault;
    std::string file;
    std::string revision;
};

// The three lines, the last without a newline.
std::string shortcutFileText(const ShortcutFile& shortcut);

// Any line order, a later line of a key wins; lines are read whole. Empty when the file
// cannot be read, with the errno in `error`.
std::optional<ShortcutFile> readShortcutFile(const std::string& path, int& error);

// What a launch did with the item's file.
enum class LaunchWrite {
    Written,    // the file was missing or held a stored revision: it now holds the newest
    Unchanged,  // it already held the newest
    Diverged,   // it holds bytes the vault never stored: left alone so that no edit is lost
    NotOpened,  // the vault could not be read: nothing was done
    Failed,     // the revision could not be written
    VaultInUse, // another program held the vault for the whole wait: nothing was done
};

struct ShortcutLaunch {
    LaunchWrite write = LaunchWrite::NotOpened;
    // Problems of the synchronize step, which never stop the launch.
    std::vector<std::string> syncProblems;
    std::string reason;  // why writing failed
};

// How the launch waits for a vault another program holds.
struct VaultWait {
    std::chrono::milliseconds timeout = kVaultBusyTimeout;
    // Told true once when the wait begins, and false when it ends.
    std::function<void(bool waiting)> waiting;
};

// Synchronizes the whole vault (leaving its Sync log), empties Temp, then brings the item's
// file up to the newest revision: the higher of `revision` and the vault's latest. A vault
// another program holds is waited for once, up to `wait.timeout`, before anything is done.
ShortcutLaunch launchShortcutItem(const ShortcutFile& shortcut, const ProgramFolders& folders,
                                  const std::vector<std::string>& filters, const VaultWait& wait);

}  // namespace arkelon
