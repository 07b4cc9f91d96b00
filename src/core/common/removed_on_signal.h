#pragma once
// Temporary files that must not outlive an interrupted run: while registered, a path is
// removed when SIGINT, SIGTERM or SIGHUP stops the process. The handler only reads a table
// of fixed size and calls unlink, so it is safe in a signal handler; it then gives the
// signal back to the disposition found before and raises it again.
#include <string>

namespace arkelon {

class RemovedOnSignal {
public:
    // False from registered() when the path is too long or the table is full; the file is
    // then removed by ordinary means only.
    explicit RemovedOnSignal(const std::string& path);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    bool registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

}  // namespace arkelon
