/*
 * Resolves a path against the current folder and normalises it, returning the input unchanged when
 * it is empty or cannot be resolved.
 */
#include "core/common/absolute_path.h"

#include <filesystem>

namespace arkelon {

std::string absolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code failed;
    const auto absolute = std::filesystem::absolute(path, failed);
    return failed ? path : absolute.lexically_normal().string();
}

}  // namespace arkelon
