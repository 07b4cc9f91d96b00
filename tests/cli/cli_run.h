#pragma once
// Runs the real command-line tool as a child process without a terminal.
#include <sys/types.h>

#include <string>
#include <vector>

namespace arkelon::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs arkelon-cli with `arguments` in `folder`, standard input from /dev/null, in a session
// of its own so that it has no terminal to ask on.
CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder);

// Starts it the same way with its output discarded, without waiting for it.
pid_t startCli(const std::vector<std::string>& arguments, const std::string& folder);

}  // namespace arkelon::test
