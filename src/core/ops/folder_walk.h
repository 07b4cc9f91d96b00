#pragma once
// The files of a folder in the order a folder load takes them. Links to folders are never
// followed and no folder is read twice, so no loop can form; a folder that cannot be read is
// noted and the walk goes on without it. Hidden files are files like any other.
#include <functional>
#include <string>
#include <vector>

namespace arkelon {

struct UnreadableFolder {
    std::string path;
    // The errno of the failed read.
    int error = 0;
};

struct FolderFiles {
    // Full paths: the folder's text as given, a "/" and the names below it.
    std::vector<std::string> files;
    std::vector<UnreadableFolder> unreadable;
};

// Every entry of `folder` that is not a folder (nor a link to one). With `subfolders`, the
// files of each subfolder come first, each subfolder's own files before those of its own
// subfolders, and the folder's own files last. Names are taken in byte order. `found` is told
// each file as it is collected.
FolderFiles collectFolderFiles(const std::string& folder, bool subfolders,
                               const std::function<void(const std::string& path)>& found = {});

}  // namespace arkelon
