/*
 * Holds the installer's state and checks with no window: the source folder with a trailing
 * separator, the home folder, the install folder, the platform line and the desktop, launch and
 * profile settings. The install folder starts at defaultInstallFolder and is checked through
 * installFolderFor both when chosen and again at install time. install moves the profile's product
 * files, adds desktop integration for profile 0 and writes a manifest of what it placed.
 */
#include "app/installer_rules.h"

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/ops/install_folder.h"
#include "core/ops/install_manifest.h"
#include "core/ports/prompts.h"

namespace arkelon {

namespace {

constexpr const char* kNotCompleted = "Installation was not completed successfully.    \n";

// The reason comes first, then the request for another location, in a box with the installer's
// title.
void refuse(Prompts& prompts, const std::string& why) {
    showError(prompts, why + "    \nPlease choose another Install Location.    ", kInstallerTitle);
}

}  // namespace

// Profile 0 gets "uninstall" and "delete" ahead of the four files every profile moves; any other
// profile gets only the four.
std::vector<ProductFile> productFiles(int profile) {
    std::vector<ProductFile> files;
    if (profile == 0) files = {{"uninstall"}, {"delete"}};
    files.insert(files.end(), {{"Arkelon"}, {"arkelon-cli"}, {"arkelon.png"}, {"arkelon.ddb", true}});
    return files;
}

// Only steps 0, 19, 39 and 69 change the line; step 20, say, returns empty and the previous status
// stays.
std::string installStatus(int step) {
    switch (step) {
        case 0: return "Status: Gathering Data...";
        case 19: return "Status: Verifyting Setup...";
        case 39: return "Status: Copying Files...";
        case 69: return "Status: Finalizing Install...";
        default: return {};
    }
}

std::string platformLine(const std::string& platformName) {
    return "Optimized for " + platformName + " configuration on your PC. ";
}

// installFolder_ reads home_ after it was moved in, which works because home_ is declared before
// installFolder_.
InstallerRules::InstallerRules(std::string source, std::string home, std::string platformName)
    : source_(withTrailingSeparator(source)),
      home_(std::move(home)),
      installFolder_(defaultInstallFolder(home_)),
      platformLine_(platformLine(platformName)) {}

bool InstallerRules::choose(const std::string& chosen, Prompts& prompts) {
    const FolderChoice choice = installFolderFor(chosen, home_);
    // An empty folder means refused: the reason is shown and installFolder_ keeps its old value.
    if (choice.folder.empty()) {
        refuse(prompts, choice.refusal);
        return false;
    }
    installFolder_ = choice.folder;
    return true;
}

bool InstallerRules::readyToInstall(Prompts& prompts) const {
    if (!installFolder_.empty()) return true;
    showError(prompts, "Please select Install Location first.    ", kInstallerTitle);
    return false;
}

bool InstallerRules::install(Prompts& prompts, const DesktopPlaces& places, DesktopCaches& caches) {
    // The default folder is checked as a chosen one is: it may hold someone's files already.
    const FolderChoice choice = installFolderFor(installFolder_, home_);
    if (choice.folder.empty()) {
        refuse(prompts, choice.refusal);
        return false;
    }
    // The folder installFolderFor returns replaces the stored one before anything is moved.
    installFolder_ = choice.folder;
    const MoveOutcome moved = moveProductFiles(source_, installFolder_, productFiles(profile_));
    // Any failed move stops the install before desktop entries or a manifest are written.
    if (moved.failures != 0) {
        // Another folder cannot help when the files to install are gone, as after a first run.
        showError(prompts,
                  std::string(kNotCompleted) +
                      (moved.sourceMissing ? "The files to install are not beside the installer (" + moved.reason +
                                                 ") - Arkelon may be installed already.    "
                                           : "Please choose another Install Location.    "),
                  kInstallerTitle);
        return false;
    }
    // The desktop's entries and the manifest are best effort: the program runs without them.
    InstallManifest manifest{moved.placed, {}, moved.madeFolders};
    // Only profile 0 writes desktop entries; their files and new folders go into the manifest too.
    if (profile_ == 0) {
        const IntegrationResult integration = writeDesktopIntegration(installFolder_, places, desktop_, caches);
        manifest.outside = integration.written;
        manifest.folders.insert(manifest.folders.end(), integration.madeFolders.begin(), integration.madeFolders.end());
    }
    writeManifest(installFolder_, manifest);
    return true;
}

std::vector<std::string> InstallerRules::launchArguments() const {
    const std::string starter = installFolder_ + "arkelon.ddb";
    // No arguments when the starter vault is not in the install folder.
    if (pathExists(starter)) return {starter};
    return {};
}

}  // namespace arkelon
