/*
 * Removes an installation from its folder but keeps any vault whose bytes differ from the starter
 * vault passed in. removeInstallation works in a fixed order: the manifest's files, then each work
 * folder tree, then the settings files, Sync logs, .dat files and vaults at the folder's top
 * level. Every file goes through removeOrKeep, which records each vault it keeps in the outcome.
 * The manifest and the folder itself go last, and the folder goes only if nothing is left in it.
 */
#include "core/ops/install_removal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/ops/install_manifest.h"
#include "core/settings/settings_catalogue.h"

namespace fs = std::filesystem;

namespace arkelon {

namespace {

constexpr std::string_view kSettingsFiles[] = {
    settings::kArkelonIni, settings::kTalkIni,   settings::kBoostIni,  settings::kFavoritesIni,
    settings::kFilterIni,  settings::kSetupIni,  settings::kSearchIni, settings::kTaskIni,
    settings::kVscanIni,   settings::kFtpIni};
constexpr std::string_view kWorkFolders[] = {"Temp", "Backup", "Share", "Edit"};

// A vault is known by its extension alone, in any letter case: "x.DDB" counts, "x.ddb.bak" does
// not.
bool isVaultName(std::string_view name) { return endsWithNoCase(name, ".ddb") || endsWithNoCase(name, ".ddbs"); }

// Settings names are matched exactly, letter case included: "Sync 1.log" counts but "sync 1.log"
// does not, and any name ending in ".dat" counts.
bool isProgramData(std::string_view name) {
    if (std::find(std::begin(kSettingsFiles), std::end(kSettingsFiles), name) != std::end(kSettingsFiles))
        return true;
    return (name.starts_with("Sync ") && name.ends_with(".log")) || name.ends_with(".dat");
}

// A file that cannot be read counts as different, so an unreadable vault is kept rather than
// removed.
bool holdsExactly(const std::string& path, std::span<const unsigned char> bytes) {
    const auto text = readFileText(path);
    return text && text->size() == bytes.size() && std::memcmp(text->data(), bytes.data(), bytes.size()) == 0;
}

// lstat judges a link by itself, so a link to a folder counts as a file, and unlink then removes
// the link and never its target.
bool isFileOrLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// A file is removed unless it is a vault with items of the user's in it.
void removeOrKeep(const std::string& path, std::span<const unsigned char> starterVault, RemovalOutcome& outcome) {
    // Missing paths and real folders are passed over without a word.
    if (!isFileOrLink(path)) return;
    if (isVaultName(fileNamePart(path)) && !holdsExactly(path, starterVault)) {
        outcome.keptVaults.push_back(path);
        return;
    }
    ::unlink(path.c_str());
}

// The whole tree, depth first; links are removed as links and never followed.
void removeWorkFolder(const std::string& folder, std::span<const unsigned char> starterVault,
                      RemovalOutcome& outcome) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return;
    // A work-folder name that is a file or a link is unlinked as it is, with no vault check.
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(folder.c_str());
        return;
    }
    // Folders are gathered outer before inner, so the reversed walk below empties inner ones
    // first.
    std::vector<std::string> folders{folder};
    std::error_code error;
    // The iterator does not descend through directory links by default. An error ends the walk,
    // and whatever it did not reach stays.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        // is_directory follows links, so is_symlink is needed to treat a link to a folder as a
        // file.
        if (it->is_directory(error) && !it->is_symlink(error))
            folders.push_back(path);
        else
            removeOrKeep(path, starterVault, outcome);
    }
    // rmdir fails on a folder that still holds something, such as a kept vault, so that folder and
    // every folder above it stay.
    for (auto inner = folders.rbegin(); inner != folders.rend(); ++inner) ::rmdir(inner->c_str());
}

}  // namespace

RemovalOutcome removeInstallation(const std::string& folder, const InstallManifest& manifest,
                                  std::span<const unsigned char> starterVault) {
    RemovalOutcome outcome;
    // `folder` ends in a separator, so plain concatenation gives the full path.
    for (const std::string& name : manifest.inside) removeOrKeep(folder + name, starterVault, outcome);
    for (const std::string_view name : kWorkFolders) removeWorkFolder(folder + std::string(name), starterVault, outcome);
    std::error_code error;
    // Only the top level is scanned; nested files are left unless a work folder held them.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isProgramData(name) || isVaultName(name)) removeOrKeep(folder + name, starterVault, outcome);
    }
    // A vault can be met twice, once through the manifest and again in the scan above, so the list
    // is sorted and duplicates are dropped.
    std::sort(outcome.keptVaults.begin(), outcome.keptVaults.end());
    outcome.keptVaults.erase(std::unique(outcome.keptVaults.begin(), outcome.keptVaults.end()),
                             outcome.keptVaults.end());
    ::unlink((folder + kManifestName).c_str());
    // True only when every entry was removed, since rmdir refuses a folder that is not empty.
    outcome.folderRemoved = ::rmdir(folder.c_str()) == 0;
    return outcome;
}

}  // namespace arkelon
