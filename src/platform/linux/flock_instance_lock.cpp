/*
 * Takes the single-instance lock as an exclusive, non-blocking flock on "arkelon-NAME.lock" in the
 * lock folder, and holds it by keeping the descriptor open in fd_ until the object is destroyed or
 * another lock replaces it.
 */
#include "platform/linux/flock_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/common/path_rules.h"
#include "platform/linux/instance_lock_folder.h"

namespace arkelon {

FlockInstanceLock::FlockInstanceLock(std::string folder) : folder_(std::move(folder)) {}

FlockInstanceLock::~FlockInstanceLock() {
    if (fd_ >= 0) close(fd_);
}

LockResult FlockInstanceLock::acquire(std::string_view name) {
    problem_.clear();
    // An explicit folder skips the checks that instanceLockFolder makes.
    const LockFolder folder = folder_.empty() ? instanceLockFolder() : LockFolder{withTrailingSeparator(folder_), {}};
    if (folder.path.empty()) {
        problem_ = folder.problem;
        return LockResult::Failed;
    }
    const std::string path = folder.path + "arkelon-" + std::string(name) + ".lock";
    // O_NOFOLLOW refuses a symbolic link planted at the lock path.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = path + " cannot be opened: " + std::strerror(errno) + ".";
        return LockResult::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another process holds it; problem_ then stays empty.
        const bool held = errno == EWOULDBLOCK;
        if (!held) problem_ = path + " cannot be locked: " + std::strerror(errno) + ".";
        close(fd);
        return held ? LockResult::AlreadyHeld : LockResult::Failed;
    }
    // A second successful acquire closes the earlier descriptor, releasing that lock.
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return LockResult::Acquired;
}

}  // namespace arkelon
