#pragma once
#include <string>

namespace arkelon {

// The desktop's name for a kind of file ("PNG image"), for the status line.
class FileTypeNames {
public:
    virtual ~FileTypeNames() = default;
    // Empty when the path cannot be looked up.
    virtual std::string typeName(const std::string& path) const = 0;
};

}  // namespace arkelon
