#pragma once
// Runs one of the project's programs as a child process, without a terminal, and collects
// what it printed and how it ended.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace arkelon::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself (a signal, say)
    int signal = 0;   // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// A variable to set, or to remove when it has no value.
using EnvironmentChange = std::pair<std::string, std::optional<std::string>>;

// Runs `program` with `arguments` in `folder`, standard input from /dev/null, in a session of
// its own so that it has no terminal to ask on.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const std::vector<EnvironmentChange>& environment = {});

// Starts it the same way with its output discarded, without waiting for it.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder);

}  // namespace arkelon::test
