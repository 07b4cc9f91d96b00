#include "core/common/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/common/path_rules.h"
#include "core/common/removed_on_signal.h"

namespace fs = std::filesystem;

namespace arkelon {

namespace {

// "run-<pid>-<random>"; while it is being made and is not locked yet, the same with this
// prefix before it.
constexpr std::string_view kRunPrefix = "run-";
constexpr std::string_view kMakingPrefix = ".making-";
constexpr size_t kRandomLength = 6;

std::optional<pid_t> namedProcess(std::string_view rest) {
    pid_t pid = 0;
    size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && digits < 9; ++digits)
        pid = pid * 10 + (rest[digits] - '0');
    if (digits == 0 || rest.substr(digits).size() != 1 + kRandomLength || rest[digits] != '-') return std::nullopt;
    return pid;
}

bool processGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// The folder `name` in `parent` when it is one of ours that no live run holds. A folder still
// being made is not locked yet, so its maker must be gone as well.
void removeIfAbandoned(const std::string& parent, std::string_view name) {
    const bool making = name.starts_with(kMakingPrefix);
    const std::string_view tagged = making ? name.substr(kMakingPrefix.size()) : name;
    if (!tagged.starts_with(kRunPrefix)) return;
    const std::optional<pid_t> pid = namedProcess(tagged.substr(kRunPrefix.size()));
    if (!pid) return;
    const std::string path = parent + std::string(name);
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0 || !S_ISDIR(seen.st_mode) || seen.st_uid != ::geteuid()) return;
    const UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!folder.valid() || ::fstat(folder.get(), &opened) != 0 || opened.st_ino != seen.st_ino ||
        opened.st_dev != seen.st_dev)
        return;
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) return;
    if (making && !processGone(*pid)) return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace

void removeAbandonedScratchFolders(const std::string& parent) {
    const std::string folder = withTrailingSeparator(parent);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) removeIfAbandoned(folder, entry->d_name);
    ::closedir(listing);
}

ScratchFolder::ScratchFolder(const std::string& parent) {
    const std::string folder = withTrailingSeparator(parent);
    std::error_code error;
    fs::create_directories(folder, error);
    removeAbandonedScratchFolders(folder);
    const std::string tag = std::string(kRunPrefix) + std::to_string(::getpid()) + "-";
    std::string making = folder + std::string(kMakingPrefix) + tag + std::string(kRandomLength, 'X');
    // Owner-only from the start.
    if (!::mkdtemp(making.data())) {
        error_ = errno;
        return;
    }
    UniqueFd lock(::open(making.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Waits for a sweep that looks at it meanwhile: it leaves a folder of a live maker alone.
    const std::string made = folder + tag + making.substr(making.size() - kRandomLength);
    if (!lock.valid() || ::flock(lock.get(), LOCK_EX) != 0 ||
        ::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, made.c_str(), RENAME_NOREPLACE) != 0) {
        error_ = errno;
        ::rmdir(making.c_str());
        return;
    }
    lock_ = std::move(lock);
    owner_ = ::getpid();
    guard_ = std::make_unique<RemovedOnSignal>(made, SignalRemoval::Folder);
    path_ = made + "/";
}

RemovedAtEnd::~RemovedAtEnd() { ::unlink(path_.c_str()); }

ScratchFolder::~ScratchFolder() {
    guard_.reset();
    if (!made() || ::getpid() != owner_) return;
    std::error_code ignored;
    fs::remove_all(path_.substr(0, path_.size() - 1), ignored);
}

}  // namespace arkelon
