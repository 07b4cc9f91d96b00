#pragma once
// Temporary files and folders that must not outlive an interrupted run: while registered, a
// path is removed when SIGINT, SIGTERM or SIGHUP stops the process. The handler only reads a
// table of fixed size and makes plain system calls (unlink, and for a folder open, getdents,
// unlinkat and rmdir), so it is safe in a signal handler; it then gives the signal back to the
// disposition found before and raises it again.
#include <string>

namespace arkelon {

enum class SignalRemoval { File, Folder };

class RemovedOnSignal {
public:
    // False from registered() when the path is too long or the table is full; the file is
    // then removed by ordinary means only. A folder is removed with what it holds, down to a
    // fixed depth.
    explicit RemovedOnSignal(const std::string& path, SignalRemoval removal = SignalRemoval::File);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    bool registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

}  // namespace arkelon
