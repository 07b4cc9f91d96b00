/*
 * Decides which folders may take an installation and which may be cleaned up, and gives one
 * user-facing sentence on refusal. installFolderFor normalises the chosen path and refuses root
 * and home. It steps into an Arkelon/ subfolder when the folder holds foreign files, then checks
 * that the user owns the folder and may write it. cleanupRefusal requires a real folder, owned by
 * the effective user, that holds a manifest. Root and home are compared after canonicalising, so
 * links and .. parts cannot disguise them.
 */
#include "core/ops/install_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/common/path_rules.h"
#include "core/ops/desktop_entry.h"
#include "core/ops/install_manifest.h"

namespace fs = std::filesystem;

namespace arkelon {

namespace {

constexpr const char* kSubfolder = "Arkelon/";

std::string canonicalText(const std::string& path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    // If weakly_canonical fails, the lexically normal form is compared instead, so the check still
    // runs. The trailing separator makes /home/u and /home/u/ compare equal.
    return withTrailingSeparator(error ? fs::path(path).lexically_normal().string() : canonical.string());
}

bool isRootOrHome(const std::string& folder, const std::string& home) {
    const std::string canonical = canonicalText(folder);
    return canonical == "/" || canonical == canonicalText(home);
}

bool isEmptyFolder(const std::string& folder) {
    std::error_code error;
    // A folder that is missing or unreadable counts as not empty, because is_empty reports false
    // together with the error.
    return fs::is_empty(folder, error) && !error;
}

bool holdsManifest(const std::string& folder) { return readManifest(folder).has_value(); }

// Empty when this user may keep the program and its state in `folder`, existing or to be made.
std::string ownershipRefusal(const std::string& folder) {
    struct stat info {};
    // lstat judges a link itself rather than its target, so a link to a folder is refused here as
    // no folder.
    if (::lstat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) return "The Install Location is no folder.";
        if (info.st_uid != ::geteuid() || ::access(folder.c_str(), W_OK | X_OK) != 0)
            return "The Install Location is not a folder of yours that you may write.";
        return {};
    }
    // For a folder still to be made, this climbs to the nearest existing ancestor. For /opt/x/y/
    // with only /opt present, /opt is checked. The loop stops at the root.
    fs::path parent = fs::path(folder).parent_path();
    while (parent.has_relative_path() && ::lstat(parent.c_str(), &info) != 0) parent = parent.parent_path();
    if (::access(parent.c_str(), W_OK | X_OK) != 0) return "The Install Location cannot be made there.";
    return {};
}

}  // namespace

std::string defaultInstallFolder(const std::string& home) {
    return withTrailingSeparator(home) + ".local/lib/arkelon/";
}

FolderChoice installFolderFor(const std::string& chosen, const std::string& home) {
    if (!chosen.starts_with('/')) return {{}, "The Install Location must be a full path."};
    if (const std::string why = launcherRefusal(chosen); !why.empty())
        return {{}, "The Install Location holds % or a control character, which menu entries cannot carry."};
    std::string folder = withTrailingSeparator(fs::path(chosen).lexically_normal().string());
    if (isRootOrHome(folder, home))
        return {{}, "Arkelon cannot be installed into the root folder or your home folder itself."};
    std::error_code error;
    if (fs::is_directory(folder, error) && !isEmptyFolder(folder) && !holdsManifest(folder)) {
        // The subfolder gets the same test, so an Arkelon/ that is foreign and non-empty is
        // refused too.
        folder += kSubfolder;
        if (fs::is_directory(folder, error) && !isEmptyFolder(folder) && !holdsManifest(folder))
            return {{}, "The Install Location already holds other files."};
    }
    if (std::string why = ownershipRefusal(folder); !why.empty()) return {{}, std::move(why)};
    return {folder, {}};
}

std::string cleanupRefusal(const std::string& folder, const std::string& home) {
    if (!folder.starts_with('/')) return "The folder must be a full path.";
    const std::string normal = fs::path(folder).lexically_normal().string();
    // Dropping the trailing slash keeps lstat from following a link, as it would for "link/".
    const std::string bare = normal.size() > 1 && normal.ends_with('/') ? normal.substr(0, normal.size() - 1) : normal;
    struct stat info {};
    if (::lstat(bare.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "The folder is missing or no folder.";
    if (isRootOrHome(bare, home)) return "The root folder and your home folder are never removed.";
    // The owner is compared with the effective user, so a folder another user owns is refused even
    // if it is writable.
    if (info.st_uid != ::geteuid()) return "The folder is not yours.";
    if (!holdsManifest(withTrailingSeparator(bare))) return "The folder holds no Arkelon installation.";
    return {};
}

}  // namespace arkelon
