#pragma once
// Runs one of the project's programs as a child process, without a terminal, and collects
// what it printed and how it ended.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace arkelon::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself (a signal, say)
    int signal = 0;   // the signal that ended it, if one did
    bool timedOut = false;
    std::string out;
    std::string err;
};

// A variable to set, or to remove when it has no value.
using EnvironmentChange = std::pair<std::string, std::optional<std::string>>;

struct RunLimits {
    // Run by root, the child runs as the user nobody instead, so that permissions count.
    bool asOrdinaryUser = false;
    // A child still running then is killed: a hang fails its test instead of holding up CI.
    std::chrono::seconds deadline{60};
};

// Shown what the child has written to standard error so far, again and again while it runs,
// so that a test can act once it says something.
using ErrorsWatch = std::function<void(const std::string& errors)>;

// Runs `program` with `arguments` in `folder`, standard input from /dev/null, in a session of
// its own so that it has no terminal to ask on.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const std::vector<EnvironmentChange>& environment = {},
                      const RunLimits& limits = {}, const ErrorsWatch& watchErrors = {});

// Starts it the same way with its output discarded, without waiting for it.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder);

// Whether a run with asOrdinaryUser runs without root's power to read and write everything.
bool canRunAsOrdinaryUser();

// Runs `check` in a child as the user nobody when the test runs as root, so that folder modes
// count; what it answered.
bool checkAsOrdinaryUser(const std::function<bool()>& check);

}  // namespace arkelon::test
