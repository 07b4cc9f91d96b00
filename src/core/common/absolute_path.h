#pragma once
#include <string>

namespace arkelon {

// `path` made absolute against the current folder and tidied of "." and ".." parts, for
// files that a later run reads from another folder (a shortcut's, cron's home); empty stays
// empty, and a path that cannot be resolved is kept as it is.
std::string absolutePath(const std::string& path);

}  // namespace arkelon
