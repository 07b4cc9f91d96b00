#pragma once
#include <string>

#include "platform/instance_lock.h"

namespace arkelon {

// flock on a file in the user's runtime folder: the kernel drops it when the process dies,
// so a crash never leaves a stale lock.
class FlockInstanceLock final : public InstanceLock {
public:
    // Empty folder: $XDG_RUNTIME_DIR, else the temporary folder with the user id in the name.
    explicit FlockInstanceLock(std::string folder = {});
    ~FlockInstanceLock() override;
    FlockInstanceLock(const FlockInstanceLock&) = delete;
    FlockInstanceLock& operator=(const FlockInstanceLock&) = delete;

    LockResult acquire(std::string_view name) override;

private:
    std::string folder_;
    int fd_ = -1;
};

}  // namespace arkelon
