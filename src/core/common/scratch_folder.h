#pragma once
// A run's private folder inside Temp, so that runs side by side (the window, the command-line
// tool, two imports) never read, replace or delete each other's scratch files. It is made
// owner-only, removed with what it holds when the run ends and when SIGINT, SIGTERM or SIGHUP
// stops it; a run killed outright leaves it behind, and a later run removes it. The run holds
// a lock on its folder for as long as it lives, which the system drops when the process ends
// however it ends: a folder whose lock can be taken belongs to no live run, even when its
// process id was given to another process since.
#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>

#include "core/common/file_bytes.h"

namespace arkelon {

class RemovedOnSignal;

class ScratchFolder {
public:
    // Makes the folder inside `parent` (made when missing), once the folders of runs that
    // ended without removing theirs are removed.
    explicit ScratchFolder(const std::string& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !path_.empty(); }
    // Ending in "/"; empty when the folder could not be made.
    const std::string& path() const { return path_; }
    // Why it could not be made (errno).
    int error() const { return error_; }

private:
    std::string path_;
    int error_ = 0;
    // A child forked without exec that ends as usual leaves it to its parent.
    pid_t owner_ = 0;
    // The folder itself, open and locked while the run lives.
    UniqueFd lock_;
    std::unique_ptr<RemovedOnSignal> guard_;
};

// A scratch file needed only until the scope ends, such as an item in the clear: removed then.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(std::string path) : path_(std::move(path)) {}
    ~RemovedAtEnd();
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    std::string path_;
};

// Removes the scratch folders in `parent` that no live run holds; anything else there is left.
void removeAbandonedScratchFolders(const std::string& parent);

}  // namespace arkelon
