/*
 * Creates the missing folders of a path one prefix at a time, and removes exactly those again when
 * the following write fails.
 */
#include "core/common/make_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace arkelon {

std::vector<std::string> makeFolders(const std::string& folder) {
    std::vector<std::string> made;
    size_t at = 0;
    while (at < folder.size()) {
        // Searching from at + 1 skips a leading "/": "/a/b" gives the prefixes "/a" then "/a/b".
        size_t end = folder.find('/', at + 1);
        if (end == std::string::npos) end = folder.size();
        const std::string prefix = folder.substr(0, end);
        at = end;
        if (prefix.empty() || prefix.back() == '/') continue;
        if (::mkdir(prefix.c_str(), 0777) == 0)
            made.push_back(prefix);
        else if (errno != EEXIST)
            break;
    }
    return made;
}

void removeMadeFolders(const std::vector<std::string>& made) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
}

}  // namespace arkelon
