#pragma once
// The installer's state and steps without a window: the install folder and its lines, the
// two check boxes, and the install itself with its one failure box.
#include <string>
#include <vector>

#include "core/ops/desktop_integration.h"
#include "core/ops/install_move.h"

namespace arkelon {

class DesktopCaches;
class Prompts;

inline constexpr const char* kInstallerTitle = "Arkelon Installer";

// The shipped files, in the order they move; profile 0 brings the two removal programs.
std::vector<ProductFile> productFiles(int profile);

// The status line of the ten-second sequence at step `i`; empty where it does not change.
std::string installStatus(int step);

// "Optimized for <platform> configuration on your PC. "
std::string platformLine(const std::string& platformName);

class InstallerRules {
public:
    // `source` holds the unpacked product files; `home` is the user's home folder.
    InstallerRules(std::string source, std::string home, std::string platformName);

    const std::string& installFolder() const { return installFolder_; }
    std::string locationLine() const { return "Install Location: " + installFolder_; }
    const std::string& platformText() const { return platformLine_; }
    bool desktop() const { return desktop_; }
    bool launch() const { return launch_; }
    void toggleDesktop() { desktop_ = !desktop_; }
    void toggleLaunch() { launch_ = !launch_; }
    void setProfile(int profile) { profile_ = profile; }

    // The folder chosen in the folder browser; a folder that cannot hold an installation is
    // refused with a box and the location stays.
    bool choose(const std::string& chosen, Prompts& prompts);

    // The Install button: false after the box when there is no install folder.
    bool readyToInstall(Prompts& prompts) const;

    // Moves the files, writes the manifest and the desktop's entries. False after the failure
    // box; true when the program is to be started or the completion shown.
    bool install(Prompts& prompts, const DesktopPlaces& places, DesktopCaches& caches);

    // What "Launch Arkelon" opens after the install: the program, on the starter vault beside
    // it when there is one, so that the first window shows a vault to work in.
    std::vector<std::string> launchArguments() const;

private:
    std::string source_;
    std::string home_;
    std::string installFolder_;
    std::string platformLine_;
    bool desktop_ = true;
    bool launch_ = true;
    int profile_ = 0;
};

}  // namespace arkelon
