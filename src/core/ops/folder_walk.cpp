/*
 * Collects a folder's files for a folder load, optionally with those of every subfolder. Walk
 * reads one folder at a time into sorted file and folder lists and marks each folder's device and
 * inode as visited, so a folder reached twice yields nothing. takeSubfolders drives a depth-first
 * walk over a stack, and take appends files to the result and tells the found callback about each.
 * collectFolderFiles reads the top folder first, takes its subfolders next and takes the top
 * folder's own files last.
 */
#include "core/ops/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "core/common/path_rules.h"

namespace arkelon {

namespace {

struct FolderEntries {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

class Walk {
public:
    Walk(FolderFiles& result, const std::function<void(const std::string&)>& found) : result_(result), found_(found) {}

    // The folder's entries, sorted; nothing (and a note) when it cannot be read or was read
    // already through another path, such as a bind mount inside itself.
    FolderEntries read(const std::string& folder) {
        FolderEntries entries;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            result_.unreadable.push_back({folder, errno});
            return entries;
        }
        struct stat self {};
        // A folder whose fstat fails, or that was already read under another path, gives no
        // entries and no note.
        if (::fstat(::dirfd(dir), &self) != 0 || !visited_.insert({self.st_dev, self.st_ino}).second) {
            ::closedir(dir);
            return entries;
        }
        const std::string prefix = withTrailingSeparator(folder);
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) result_.unreadable.push_back({folder, errno});
                break;
            }
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat info {};
            // Links are examined as links here, not through to their targets.
            if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                // Gone since it was listed: the load tells it like any file it cannot read.
                entries.files.push_back(prefix + name);
                continue;
            }
            if (S_ISDIR(info.st_mode)) {
                entries.folders.push_back(prefix + name);
            } else if (S_ISLNK(info.st_mode)) {
                struct stat target {};
                // A link is resolved once to learn whether it reaches a folder. A link to a folder
                // is dropped; a dangling link, or one to anything else, is kept as a file.
                const bool toFolder = ::fstatat(::dirfd(dir), name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode);
                if (!toFolder) entries.files.push_back(prefix + name);
            } else {
                entries.files.push_back(prefix + name);
            }
        }
        ::closedir(dir);
        // Sorted by bytes, so "B" comes before "a".
        std::sort(entries.files.begin(), entries.files.end());
        std::sort(entries.folders.begin(), entries.folders.end());
        return entries;
    }

    void take(const std::vector<std::string>& files) {
        for (const std::string& path : files) {
            result_.files.push_back(path);
            if (found_) found_(path);
        }
    }

    // Depth first without recursion, so that no depth of folders can exhaust the stack.
    void takeSubfolders(const std::vector<std::string>& folders) {
        // Pushed in reverse so that the first folder in sorted order is popped first. Each
        // folder's subfolders go on top of the stack, which makes the walk depth first.
        std::vector<std::string> pending(folders.rbegin(), folders.rend());
        while (!pending.empty()) {
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            FolderEntries entries = read(folder);
            take(entries.files);
            pending.insert(pending.end(), std::make_move_iterator(entries.folders.rbegin()),
                           std::make_move_iterator(entries.folders.rend()));
        }
    }

private:
    FolderFiles& result_;
    // A reference to the caller's function, valid only while collectFolderFiles runs.
    const std::function<void(const std::string&)>& found_;
    std::set<std::pair<dev_t, ino_t>> visited_;
};

}  // namespace

FolderFiles collectFolderFiles(const std::string& folder, bool subfolders,
                               const std::function<void(const std::string& path)>& found) {
    FolderFiles result;
    Walk walk(result, found);
    const FolderEntries top = walk.read(folder);
    if (subfolders) walk.takeSubfolders(top.folders);
    walk.take(top.files);
    return result;
}

}  // namespace arkelon
