#pragma once
// Runs a piece of a test in a child process with a deadline, so that a hang fails the test
// instead of holding up the run.
#include <chrono>
#include <functional>
#include <optional>

namespace arkelon::test {

// The exit code of `body` run in a forked child; nothing when the child was still running at
// the deadline (it is then killed).
std::optional<int> exitCodeWithin(std::chrono::seconds deadline, const std::function<int()>& body);

}  // namespace arkelon::test
