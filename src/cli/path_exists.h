#pragma once
// Whether anything at all, a dangling link included, is at `path`.
#include <sys/stat.h>

#include <string>

namespace arkelon::cli {

inline bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace arkelon::cli
