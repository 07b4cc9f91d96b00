#pragma once
// Starting an outside program with an argument vector (never a shell) and hearing how it ended,
// without waiting for it.
#include <functional>
#include <string>
#include <vector>

namespace arkelon {

struct ProgramEnd {
    // False when the program could not be started at all.
    bool started = false;
    // -1 when it did not exit by itself.
    int exitCode = -1;
    // Its standard output and error, interleaved.
    std::string output;
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // argv[0] is the program's absolute path. `ended` runs once, later, on the caller's thread.
    virtual void start(const std::vector<std::string>& argv, std::function<void(const ProgramEnd&)> ended) = 0;
};

}  // namespace arkelon
