#pragma once
// Writing a file so that a failure never costs the file it replaces: the bytes go to a
// temporary file beside the target, readable by its owner only while partial, which takes
// the target's place only once every byte is written. A symbolic link at the target is
// replaced, never written through.
#include <sys/types.h>

#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace arkelon {

enum class MissingFolders { Fail, Create };
// A scratch file is for its owner only; any other file gets the mode the umask gives.
enum class FileAccess { Normal, OwnerOnly };

// The mode a file created with 0666 gets: only the process's umask takes from it.
mode_t normalFileMode();

// 0 when the target holds `bytes`; otherwise the reason (errno or kNotRegularFile), the old
// file is untouched and no temporary file or folder made for it is left, even when SIGINT,
// SIGTERM or SIGHUP stops the process meanwhile.
int writeFileOut(const std::string& target, std::span<const unsigned char> bytes,
                 MissingFolders folders = MissingFolders::Fail, FileAccess access = FileAccess::Normal);

// The temporary files that writes killed outright left beside their targets. A file is taken
// for one only when everything says so: the hidden name a write to that target gives it, a
// regular file of this user with the owner-only mode it is made with, and no writer holding
// the lock a live write keeps on it until its file has its place; anything else is left alone.
class StaleTemporaries {
public:
    // Removes those of writes to `target`. Each folder is read once, and may be asked about
    // from several threads.
    void removeFor(const std::string& target);

private:
    std::mutex mutex_;
    // By folder: the names there that may be temporary files, not yet looked at.
    std::map<std::string, std::vector<std::string>, std::less<>> candidates_;
};

}  // namespace arkelon
