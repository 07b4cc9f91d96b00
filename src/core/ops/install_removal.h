#pragma once
// Taking an installation away: the files it put into its folder and the program's own data
// there, never a vault the user may have filled, never anything reached through a link.
#include <span>
#include <string>
#include <vector>

namespace arkelon {

struct InstallManifest;

struct RemovalOutcome {
    std::vector<std::string> keptVaults;  // paths of vaults left in place
    bool folderRemoved = false;
};

// Removes from `folder` (with its trailing separator) the manifest's files, the settings
// files, the work folders, Sync logs and shortcut parameter files, every vault that holds
// exactly `starterVault`, then the manifest and the folder itself when nothing else is left.
RemovalOutcome removeInstallation(const std::string& folder, const InstallManifest& manifest,
                                  std::span<const unsigned char> starterVault);

}  // namespace arkelon
