#include "platform/linux/flock_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/path_rules.h"

namespace arkelon {

FlockInstanceLock::FlockInstanceLock(std::string folder) : folder_(std::move(folder)) {}

FlockInstanceLock::~FlockInstanceLock() {
    if (fd_ >= 0) close(fd_);
}

LockResult FlockInstanceLock::acquire(std::string_view name) {
    std::string path;
    if (!folder_.empty()) {
        path = withTrailingSeparator(folder_) + std::string(name) + ".lock";
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        path = withTrailingSeparator(runtime) + std::string(name) + ".lock";
    } else {
        path = "/tmp/" + std::string(name) + "-" + std::to_string(getuid()) + ".lock";
    }
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return LockResult::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? LockResult::AlreadyHeld : LockResult::Failed;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return LockResult::Acquired;
}

}  // namespace arkelon
