#pragma once
// The desktop's caches of menu entries and file types, rebuilt after their files change.
#include <string>

namespace arkelon {

class DesktopCaches {
public:
    virtual ~DesktopCaches() = default;
    // Rebuilds the caches below the data folder `dataHome` (with its trailing separator); a
    // missing tool leaves them as they are.
    virtual void refresh(const std::string& dataHome) = 0;
};

}  // namespace arkelon
