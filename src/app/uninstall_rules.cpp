/*
 * Rules for uninstalling: taking the program's lock, status text by step, removing the scheduled
 * task, and a temporary copy of the cleanup program. runCleanup waits for the lock and checks the
 * folder. It then removes files written outside the folder, refreshes desktop caches, removes the
 * installation while keeping vaults, and removes made folders left empty. copyCleanupProgram puts
 * the copy in a new folder named with kCopyPrefix, and removeOwnCopy deletes an executable only
 * when it is such a copy.
 */
#include "app/uninstall_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/ops/desktop_integration.h"
#include "core/ops/install_folder.h"
#include "core/ops/install_manifest.h"
#include "core/ops/install_removal.h"
#include "core/ports/desktop_caches.h"
#include "core/ports/instance_lock.h"
#include "core/ports/prompts.h"
#include "core/ports/task_scheduler.h"
#include "core/store/vault_template.h"

namespace arkelon {

namespace {

// The same name start-up takes, so holding it means no instance of the program is running.
constexpr const char* kLockName = "TMRQ";
constexpr const char* kCopyPrefix = "arkelon-uninstall.";
// The uninstaller lets go of the lock only when it ends.
constexpr int kLockTries = 50;
// 50 tries with 100 ms pauses wait about five seconds in all before giving up.
constexpr std::chrono::milliseconds kLockPause{100};

// Loops over partial writes and retries on EINTR; any other error or a zero-byte write gives
// false.
bool writeAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool takeLock(CleanupServices& services) {
    for (int attempt = 0; attempt < kLockTries; ++attempt) {
        const LockResult result = services.lock.acquire(kLockName);
        if (result == LockResult::Acquired) return true;
        // Failed stops at once; only AlreadyHeld waits and tries again.
        if (result == LockResult::Failed) return false;
        services.wait(kLockPause);
    }
    return false;
}

// Each folder is named once, joined by commas; with no kept vaults no line is added.
std::string keptText(const std::vector<std::string>& kept) {
    if (kept.empty()) return {};
    std::string folders;
    for (const std::string& path : kept) {
        const std::string folder(folderPart(path));
        if (folders.find(folder) == std::string::npos) folders += (folders.empty() ? "" : ", ") + folder;
    }
    return "\nYour vaults were kept in " + folders;
}

}  // namespace

// One attempt with no waiting: any result but Acquired asks the user to close the program.
bool claimForUninstall(InstanceLock& lock, Prompts& prompts) {
    if (lock.acquire(kLockName) == LockResult::Acquired) return true;
    showInformation(prompts, "Please close Arkelon first and then try again.    ", kUninstallerTitle);
    return false;
}

// Only steps 0, 19, 39, 59 and 79 have text; every other step gives an empty string.
std::string uninstallStatus(int step) {
    switch (step) {
        case 0: return "Status: Gathering Data...";
        case 19: return "Status: Removing Files...";
        case 39: return "Status: Removing Tasks...";
        case 59: return "Status: Updating Registry...";
        case 79: return "Status: Finalizing Uninstall...";
        default: return {};
    }
}

void removeScheduledTask(TaskScheduler& scheduler, const std::string& programFolder) {
    // Editing the table needs no running daemon; a line left behind would run later.
    const std::string folder = withTrailingSeparator(programFolder);
    scheduler.remove({folder + "Arkelon", folder + "task.ini"});
}

std::string temporaryRoot() {
    const char* chosen = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set to an absolute path; otherwise /tmp.
    return withTrailingSeparator(chosen && *chosen == '/' ? chosen : "/tmp");
}

std::optional<std::string> copyCleanupProgram(const std::string& programFolder, const std::string& tempRoot) {
    const auto program = readFileText(withTrailingSeparator(programFolder) + "delete");
    if (!program) return std::nullopt;
    std::string folder = withTrailingSeparator(tempRoot) + kCopyPrefix + "XXXXXX";
    // mkdtemp makes a new, unique folder from the XXXXXX pattern, open only to its owner.
    if (!::mkdtemp(folder.data())) return std::nullopt;
    const std::string copy = folder + "/uninstall";
    // O_EXCL and O_NOFOLLOW refuse a file or link already there. The copy is executable by its
    // owner and is synced before its path is returned.
    const UniqueFd out(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    if (out.get() >= 0 && writeAll(out.get(), *program) && ::fsync(out.get()) == 0) return copy;
    ::unlink(copy.c_str());
    ::rmdir(folder.c_str());
    return std::nullopt;
}

CleanupResult runCleanup(const std::string& parameter, CleanupServices& services) {
    if (parameter.empty()) {
        showInformation(services.prompts, "Please use Uninstall Arkelon in the applications menu to uninstall Arkelon.    ");
        return {};
    }
    services.wait(std::chrono::milliseconds(500));
    if (!takeLock(services)) {
        showInformation(services.prompts, "Please close Arkelon Service first and then try again.   ");
        return {1, false, {}};
    }
    const std::string folder = withTrailingSeparator(parameter);
    if (const std::string why = cleanupRefusal(folder, services.home); !why.empty()) {
        showError(services.prompts, "Arkelon was not removed from " + folder + "    \n" + why + "    ");
        return {1, false, {}};
    }
    // Files outside go first and empty made folders last, after removeInstallation may have
    // emptied them.
    const auto manifest = readManifest(folder);
    removeWrittenFiles(manifest->outside);
    services.caches.refresh(services.dataHome);
    const RemovalOutcome removed = removeInstallation(folder, *manifest, vaultTemplate());
    removeEmptyMadeFolders(manifest->folders);
    return {0, true, kRemovedText + keptText(removed.keptVaults)};
}

void removeOwnCopy(const std::string& executable) {
    const std::string folder(folderPart(executable));
    if (folder.size() < 2) return;
    // The folder part's last character is dropped before its name is taken. Example:
    // /tmp/arkelon-uninstall.abc123/uninstall gives the name arkelon-uninstall.abc123, so the copy
    // is removed; any other file or folder name is left alone.
    const std::string bare = folder.substr(0, folder.size() - 1);
    const std::string_view folderName = fileNamePart(bare);
    if (fileNamePart(executable) != "uninstall" || !folderName.starts_with(kCopyPrefix)) return;
    ::unlink(executable.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace arkelon
