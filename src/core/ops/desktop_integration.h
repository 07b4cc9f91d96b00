#pragma once
// What makes an installation part of the desktop: a submenu with the program and its
// uninstaller, an optional desktop launcher, the icon in the hicolor theme and the vault file
// types. Every file written is listed, for the manifest that removal follows.
#include <string>
#include <vector>

#include "core/ops/desktop_entry.h"

namespace arkelon {

class DesktopCaches;

struct DesktopPlaces {
    std::string dataHome;    // $XDG_DATA_HOME, with a trailing separator
    std::string configHome;  // $XDG_CONFIG_HOME, with a trailing separator
    std::string desktop;     // the user's desktop folder, with a trailing separator
};

// From the environment, with `desktop` as the desktop folder.
DesktopPlaces desktopPlacesFromEnvironment(const std::string& desktop);

inline constexpr const char* kVaultMimeType = "application/x-arkelon-vault";
inline constexpr const char* kSecureVaultMimeType = "application/x-arkelon-secure-vault";
inline constexpr const char* kInstallMarker = "X-Arkelon-Install";

// The menu entry that starts the program of `installFolder` (with its trailing separator),
// offered for plain vaults.
DesktopEntry programMenuEntry(const std::string& installFolder);

// The shared-mime-info package of the two vault types.
std::string vaultMimeText();

struct IntegrationResult {
    std::vector<std::string> written;  // absolute paths
    std::vector<std::string> madeFolders;  // the folders made for them, outermost first
    std::string failure;               // the first failure, in words; empty when all went well
};

// Writes the entries for the installation in `installFolder` (with its trailing separator),
// whose icon file is arkelon.png, then refreshes the caches.
IntegrationResult writeDesktopIntegration(const std::string& installFolder, const DesktopPlaces& places,
                                          bool desktopLauncher, DesktopCaches& caches);

// Removes the files of `paths` that are still files or links; folders are never touched.
void removeWrittenFiles(const std::vector<std::string>& paths);

// Removes those of `folders` (an installation's made folders) that are empty, deepest first;
// a folder that holds anything stays.
void removeEmptyMadeFolders(std::vector<std::string> folders);

}  // namespace arkelon
