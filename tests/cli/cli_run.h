#pragma once
// Runs the real command-line tool as a child process without a terminal.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace arkelon::test {

struct CliRun {
    int status = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct ChildSettings {
    std::string program = ARKELON_CLI_PATH;
    // Run by root, the child runs as the user nobody instead, so that permissions count.
    bool asOrdinaryUser = false;
    // A child still running then is killed: a hang fails its test instead of holding up CI.
    std::chrono::seconds deadline{60};
};

// Runs arkelon-cli with `arguments` in `folder`, standard input from /dev/null, in a session
// of its own so that it has no terminal to ask on.
CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder, const ChildSettings& settings = {});

// Starts it the same way with its output discarded, without waiting for it.
pid_t startCli(const std::vector<std::string>& arguments, const std::string& folder);

}  // namespace arkelon::test
