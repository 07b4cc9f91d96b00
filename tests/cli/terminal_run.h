#pragma once
// Runs the real tool on a terminal of its own, as a person at a keyboard: each reply is typed
// only once its question is on the screen and the tool has turned echo off to read it.
#include <chrono>
#include <string>
#include <vector>

namespace arkelon::test {

struct TerminalReply {
    std::string question;
    std::string typed;  // a line end is added
};

struct TerminalRun {
    int status = -1;
    // What the terminal showed, line ends as "\n".
    std::string screen;
};

TerminalRun runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::vector<TerminalReply>& replies,
                          std::chrono::seconds deadline = std::chrono::seconds(30));

}  // namespace arkelon::test
