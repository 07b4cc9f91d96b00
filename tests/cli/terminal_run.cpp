/*
 * Runs a program on a pseudo-terminal made by forkpty, gathering everything it shows and typing
 * scripted replies as a person would. The parent polls the terminal every 20 ms, appends what it
 * reads to the screen text, and types the next reply only once that reply's question shows after
 * the last answer and echo is off. The loop ends when the terminal reads as closed, when a reply
 * can't be written, or when the deadline passes, which kills the child outright. The exit status
 * is then collected and carriage returns are stripped from the screen.
 */
#include "terminal_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace arkelon::test {

namespace {

// Echo off is the sign that the tool is now reading a hidden entry, so a reply typed earlier could
// be shown or lost.
bool echoIsOff(int terminal) {
    termios settings {};
    return ::tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) == 0;
}

}  // namespace

TerminalRun runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::vector<TerminalReply>& replies,
                          std::chrono::seconds deadline) {
    TerminalRun run;
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    // If forkpty fails, the run comes back with status -1 and an empty screen.
    if (child < 0) return run;
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // The child exits with 127 when it can't enter the folder or start the program.
        if (::chdir(folder.c_str()) == 0) ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    size_t next = 0;
    // Where the screen stood when the last reply was typed: the next question comes after it.
    size_t answeredUpTo = 0;
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, 20) > 0) {
            char bytes[512];
            const ssize_t got = ::read(terminal, bytes, sizeof bytes);
            // The terminal reads as closed once the tool has ended.
            if (got <= 0) break;
            run.screen.append(bytes, static_cast<size_t>(got));
        }
        // Searching only from answeredUpTo keeps a question that is already answered from matching
        // the next reply.
        if (next < replies.size() && run.screen.find(replies[next].question, answeredUpTo) != std::string::npos &&
            echoIsOff(terminal)) {
            const std::string line = replies[next].typed + "\n";
            if (::write(terminal, line.data(), line.size()) < 0) break;
            answeredUpTo = run.screen.size();
            ++next;
        }
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            break;
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    // A child ended by a signal, including the SIGKILL at the deadline, reports -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.screen.erase(std::remove(run.screen.begin(), run.screen.end(), '\r'), run.screen.end());
    return run;
}

}  // namespace arkelon::test
