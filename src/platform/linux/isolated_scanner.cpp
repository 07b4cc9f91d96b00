/*
 * Runs each scan in a separate arkelon-cli child so that a hung device can be killed. sources and
 * isAvailable run the tool to completion; acquire spawns "scan NAME --to -" with stdout and stderr
 * on pipes, reads both until closed, then waits for the exit, killing the child when a cancel or
 * the exit takes longer than its grace time. cancel may come from another thread, so mutex_ guards
 * running_ and cancelledAt_, which startWatching, cancelAsked and stopWatching share. resultOf
 * turns the collected output and exit code into a ScanResult.
 */
#include "platform/linux/isolated_scanner.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <sstream>
#include <thread>

#include "platform/linux/child_process.h"
#include "platform/linux/ppm_page.h"

namespace arkelon {

namespace {

using Clock = std::chrono::steady_clock;
// How long a scan may take to end after a cancel, and a process to exit once it has answered.
constexpr auto kCancelGrace = std::chrono::seconds(3);
constexpr auto kExitGrace = std::chrono::seconds(2);

struct ScanRun {
    std::string page;
    std::string errors;
    std::optional<int> exitCode;  // none when it ended by a signal or was killed
};

// The last line the tool wrote to standard error, without its name in front.
std::string deviceWords(const std::string& errors) {
    std::string line;
    std::istringstream lines(errors);
    // Keeps the last non-empty line.
    for (std::string next; std::getline(lines, next);)
        if (!next.empty()) line = next;
    constexpr std::string_view kPrefix = "arkelon-cli: ";
    if (line.starts_with(kPrefix)) line.erase(0, kPrefix.size());
    return line;
}

ScanResult resultOf(const ScanRun& run, bool cancelled) {
    if (cancelled) return {ScanStatus::Cancelled, {}, {}};
    const std::optional<ScannedPage> page = parsePpm(run.page);
    // These exit codes win over any page text that was written.
    if (run.exitCode == kScanExitNoImage) return {ScanStatus::NoImage, {}, {}};
    if (run.exitCode == kScanExitCancelled) return {ScanStatus::Cancelled, {}, {}};
    // A process that hung after it answered was stopped; its answer still counts.
    if ((!run.exitCode || run.exitCode == 0) && page) return {ScanStatus::Scanned, {}, *page};
    const std::string words = deviceWords(run.errors);
    return {ScanStatus::Failed, words.empty() ? "The scanner stopped answering" : words, {}};
}

void drain(int& fd, std::string& into) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(fd);
        fd = -1;
    }
}

std::optional<int> exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return std::nullopt;
}

}  // namespace

IsolatedScanner::IsolatedScanner(std::string cliPath) : cli_(std::move(cliPath)) {}

std::vector<ScanSource> IsolatedScanner::sources() {
    // Replaced on every call; indexes given to isAvailable and acquire refer to the latest
    // listing.
    sources_.clear();
    const std::optional<ProcessOutput> listed = runProcess({cli_, "scan", "--devices"});
    if (!listed || listed->exitCode != 0) return sources_;
    std::istringstream lines(listed->output);
    for (std::string line; std::getline(lines, line);) {
        std::array<std::string, 4> fields;
        std::istringstream parts(line);
        // Four tab-separated fields; missing ones stay empty, and a line with an empty first field
        // is skipped.
        for (std::string& field : fields) std::getline(parts, field, '\t');
        if (!fields[0].empty()) sources_.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return sources_;
}

bool IsolatedScanner::isAvailable(size_t index) {
    if (index >= sources_.size()) return false;
    const std::optional<ProcessOutput> probed = runProcess({cli_, "scan", sources_[index].name, "--probe"});
    return probed && probed->exitCode == 0;
}

void IsolatedScanner::startWatching(pid_t child) {
    std::lock_guard lock(mutex_);
    running_ = child;
    // A cancel that came before the spawn signals the child at once.
    if (cancelledAt_) kill(child, SIGTERM);
}

bool IsolatedScanner::cancelAsked(bool& overdue) {
    std::lock_guard lock(mutex_);
    overdue = cancelledAt_ && Clock::now() - *cancelledAt_ > kCancelGrace;
    return cancelledAt_.has_value();
}

bool IsolatedScanner::stopWatching() {
    std::lock_guard lock(mutex_);
    running_ = 0;
    const bool cancelled = cancelledAt_.has_value();
    cancelledAt_.reset();
    return cancelled;
}

ScanResult IsolatedScanner::acquire(size_t index) {
    if (index >= sources_.size()) return {ScanStatus::Failed, "Invalid argument", {}};
    int out[2], errors[2];
    // O_CLOEXEC keeps these ends out of other children; the dup2 copies on 1 and 2 do not inherit
    // the flag.
    if (pipe2(out, O_CLOEXEC) != 0) return {ScanStatus::Failed, "The scanner could not be started", {}};
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return {ScanStatus::Failed, "The scanner could not be started", {}};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    std::string scan = "scan", to = "--to", stdoutName = "-";
    char* argv[] = {cli_.data(), scan.data(), sources_[index].name.data(), to.data(), stdoutName.data(), nullptr};
    pid_t child = 0;
    const int started = posix_spawn(&child, cli_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write ends lets the reads see end of file when the child is done.
    close(out[1]);
    close(errors[1]);
    if (started != 0) {
        close(out[0]);
        close(errors[0]);
        // Clears any pending cancel so it does not hit the next scan.
        stopWatching();
        return {ScanStatus::Failed, "The scanner could not be started", {}};
    }
    startWatching(child);

    ScanRun run;
    int open[2] = {out[0], errors[0]};
    bool killed = false;
    while (open[0] >= 0 || open[1] >= 0) {
        // poll ignores a negative descriptor, so a closed pipe can stay in the array.
        pollfd watched[2] = {{open[0], POLLIN, 0}, {open[1], POLLIN, 0}};
        // The 100 ms timeout checks for an overdue cancel even while the child writes nothing.
        if (poll(watched, 2, 100) > 0) {
            if (open[0] >= 0 && watched[0].revents) drain(open[0], run.page);
            if (open[1] >= 0 && watched[1].revents) drain(open[1], run.errors);
        }
        bool overdue = false;
        if (!killed && cancelAsked(overdue) && overdue) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    // The child is reaped only once cancel() can no longer signal it, so that its number,
    // free again, is never signalled.
    const Clock::time_point answered = Clock::now();
    siginfo_t info{};
    // WNOWAIT tests for the exit without reaping, so the pid stays this child's; si_pid 0 means it
    // has not exited.
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0) {
        bool overdue = false;
        if (!killed && (Clock::now() - answered > kExitGrace || (cancelAsked(overdue) && overdue))) {
            kill(child, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool cancelled = stopWatching();
    int status = 0;
    // Reaps, retrying on EINTR.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = exitCodeOf(status);
    return resultOf(run, cancelled);
}

void IsolatedScanner::cancel() {
    std::lock_guard lock(mutex_);
    // Only the first cancel sets the time, so the grace counts from it.
    if (!cancelledAt_) cancelledAt_ = Clock::now();
    // running_ is non-zero only between startWatching and stopWatching, while the child is not yet
    // reaped.
    if (running_) kill(running_, SIGTERM);
}

}  // namespace arkelon
