/*
 * Forks a child to run a test body, and waits for its exit code until a deadline passes.
 */
#include "support/child_deadline.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace arkelon::test {

std::optional<int> exitCodeWithin(std::chrono::seconds deadline, const std::function<int()>& body) {
    const pid_t child = ::fork();
    // The child never returns into the test. _exit ends it with body's result, of which
    // WEXITSTATUS keeps only the low 8 bits.
    if (child == 0) ::_exit(body());
    if (child < 0) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so the loop polls every 5 ms.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // The child is killed and then reaped before returning, so no zombie is left behind.
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal also gives nothing.
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

}  // namespace arkelon::test
