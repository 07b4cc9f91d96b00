#pragma once
#include <string>

#include "core/ports/instance_lock.h"

namespace arkelon {

// flock on a file in the user's lock folder: the kernel drops it when the process dies,
// so a crash never leaves a stale lock.
class FlockInstanceLock final : public InstanceLock {
public:
    // Empty folder: the per-user folder of instanceLockFolder().
    explicit FlockInstanceLock(std::string folder = {});
    ~FlockInstanceLock() override;
    FlockInstanceLock(const FlockInstanceLock&) = delete;
    FlockInstanceLock& operator=(const FlockInstanceLock&) = delete;

    LockResult acquire(std::string_view name) override;
    std::string problem() const override { return problem_; }

private:
    std::string folder_;
    std::string problem_;
    int fd_ = -1;
};

}  // namespace arkelon
