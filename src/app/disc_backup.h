#pragma once
// The Backup button: the vault file copied as it lies on disk into the Backup folder under a
// read lock and checked, the vault opened again, then the CD/DVD Backup dialog for that one
// file, and the folder emptied afterwards. A copy that cannot be made or fails its check is
// never offered for burning.
#include <functional>
#include <string>

namespace arkelon {

struct MainState;
struct ListServices;

inline constexpr const char* kBackupTip = "This should be used to backup your vault to a CD or a DVD disk.";
inline constexpr const char* kNoSpaceForBackup = "Please make sure that you have hard drive space available.    ";

// Runs the dialog for the copied vault file.
using RunDiscDialog = std::function<void(const std::string& archive)>;

// True when the vault was closed and opened again, so the window reloads its list and title;
// after a refused copy it was never closed.
bool backupVaultToDisc(MainState& state, ListServices& services, const RunDiscDialog& runDialog);

}  // namespace arkelon
