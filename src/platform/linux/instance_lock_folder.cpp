/*
 * Chooses the folder for the single-instance lock: an explicit choice as given, else the user's
 * runtime folder, else a private folder under the temporary root. Each automatic candidate must
 * pass unsafeBecause, which uses lstat so a link is judged as itself.
 */
#include "platform/linux/instance_lock_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/common/path_rules.h"

namespace arkelon {

namespace {

// Empty when `path` is a folder itself (not a link), owned by `uid` and not writable by others.
std::string unsafeBecause(const std::string& path, uid_t uid) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path + " cannot be used: " + std::strerror(errno) + ".";
    if (S_ISLNK(info.st_mode)) return path + " is a symbolic link, not a folder.";
    if (!S_ISDIR(info.st_mode)) return path + " is not a folder.";
    if (info.st_uid != uid) return path + " belongs to another user.";
    // Any group or other write bit refuses: mode 0775 fails, 0755 passes.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return path + " can be written by other users.";
    return {};
}

}  // namespace

LockFolder chooseLockFolder(std::string_view chosen, uid_t uid, const std::string& runtimeRoot,
                            const std::string& tmpRoot) {
    if (!chosen.empty()) return {withTrailingSeparator(chosen), {}};
    const std::string runtime = withTrailingSeparator(runtimeRoot) + std::to_string(uid);
    // The runtime folder is never made; any problem with it falls through quietly to the temporary
    // one.
    if (unsafeBecause(runtime, uid).empty()) return {runtime + "/", {}};

    const std::string own = withTrailingSeparator(tmpRoot) + "arkelon-" + std::to_string(uid);
    // An existing folder is accepted only after the checks below, since mkdir leaves its owner and
    // mode alone.
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {{}, own + " cannot be made: " + std::strerror(errno) + "."};
    std::string problem = unsafeBecause(own, uid);
    if (!problem.empty()) return {{}, std::move(problem)};
    return {own + "/", {}};
}

LockFolder instanceLockFolder() {
    const char* chosen = std::getenv(kLockFolderVariable);
    // The effective uid, matching the owner of files this process creates.
    return chooseLockFolder(chosen ? chosen : "", ::geteuid(), "/run/user/", "/tmp/");
}

}  // namespace arkelon
