#pragma once
// A named lock held for the life of the process, so that only one copy of the program runs.
#include <string>
#include <string_view>

namespace arkelon {

enum class LockResult { Acquired, AlreadyHeld, Failed };

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    virtual LockResult acquire(std::string_view name) = 0;
    // After a failed acquire: why, in words for the user; empty when there is nothing to add.
    virtual std::string problem() const { return {}; }
};

}  // namespace arkelon
