#pragma once
// The temporary file a vault conversion, or a share into a new vault, writes before it renames
// it into place. It is named after the file it becomes plus ".conversion-" and six random
// characters, readable by its owner alone, removed when a signal stops the process, and locked
// while its run lives, so that the next run on that name can remove what a killed one left.
// A rollback journal SQLite keeps beside it while writing it is treated the same way.
#include <sys/types.h>

#include <memory>
#include <string>

namespace arkelon {

class RemovedOnSignal;

class ConversionFile {
public:
    // Creates the file beside `target`; see ok() and error().
    explicit ConversionFile(const std::string& target);
    // Removes the file unless it was committed.
    ~ConversionFile();
    ConversionFile(const ConversionFile&) = delete;
    ConversionFile& operator=(const ConversionFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // errno of a failed creation.
    int error() const { return error_; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Gives the complete file `mode`, flushes it and renames it to the target. False leaves
    // the target untouched and errno set.
    bool commit(mode_t mode);

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    std::string journal() const;

    std::unique_ptr<RemovedOnSignal> guard_;
    std::unique_ptr<RemovedOnSignal> journalGuard_;
};

// Removes the files killed conversions of the vault at `vaultPath` left beside it, under
// either of its names (.ddb or .ddbs). A file whose run still holds it is left alone.
void removeConversionLeftovers(const std::string& vaultPath);

}  // namespace arkelon
