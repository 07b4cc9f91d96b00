#pragma once
// Running helper programs found on PATH; arguments are passed as they are, never through a
// shell's parsing.
#include <optional>
#include <string>
#include <vector>

namespace arkelon {

struct ProcessOutput {
    int exitCode = 0;
    std::string output;  // standard output; standard error is discarded
};

// Runs the program and waits for it. Empty when it could not start or did not exit by itself.
std::optional<ProcessOutput> runProcess(const std::vector<std::string>& argv);

struct ProcessResult {
    int exitCode = 0;
    std::string output;
    std::string errors;  // standard error
};

// Runs the program with `input` as its standard input and waits for it, keeping what it wrote
// to both outputs. Empty when it could not start or did not exit by itself.
std::optional<ProcessResult> runProcessFeeding(const std::vector<std::string>& argv, const std::string& input);

// Starts the program in the background and returns at once: it is never waited for, and init
// adopts it instead of it lingering as our child. False when the start failed.
bool startDetached(const std::vector<std::string>& argv);

}  // namespace arkelon
