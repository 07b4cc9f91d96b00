/*
 * Launches programs with posix_spawnp, passing argv as it is. runProcess collects standard output
 * through a pipe and sends the child's other streams to /dev/null. runProcessFeeding uses three
 * anonymous memory files for input, output and errors, so the whole input is in place before the
 * child starts and no side can block on a full pipe. startDetached lets a short-lived shell put
 * the program in the background. Each spawn is followed by waitForExit, and a child that did not
 * exit normally gives an empty result.
 */
#include "platform/linux/child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arkelon {

namespace {

// The pointers borrow from argv's strings, so argv has to outlive the returned vector; the
// trailing null ends the list, as exec requires.
std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<int> waitForExit(pid_t child) {
    int status = 0;
    // Retries when a signal interrupts the wait; any other failure gives up.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    // A child ended by a signal gives an empty result instead of an exit code.
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

// Owns a posix_spawn_file_actions_t so it is destroyed on every return path; copying is deleted
// because two owners would destroy it twice.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// An anonymous file: what it holds never depends on how fast the child reads or writes.
class MemoryFile {
public:
    // MFD_CLOEXEC keeps the descriptor out of the child, so only the dup2 copies onto 0, 1 and 2
    // survive the spawn; a failed create leaves fd_ negative, which the caller checks.
    explicit MemoryFile(const char* name) : fd_(memfd_create(name, MFD_CLOEXEC)) {}
    ~MemoryFile() {
        if (fd_ >= 0) close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    int get() const { return fd_; }

    bool fill(const std::string& text) const {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t put = write(fd_, text.data() + done, text.size() - done);
            // A partial write continues from done and EINTR retries; a zero-length or failed write
            // gives up.
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += static_cast<size_t>(put);
        }
        // Rewinds so the child reads from the start, since its duplicated descriptor shares this
        // file offset.
        return lseek(fd_, 0, SEEK_SET) == 0;
    }

    std::string text() const {
        std::string all;
        // Rewinds because the child's writes through the shared descriptor left the offset at the
        // end.
        if (lseek(fd_, 0, SEEK_SET) != 0) return all;
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got > 0)
                all.append(buffer, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                break;
        }
        return all;
    }

private:
    int fd_;
};

}  // namespace

std::optional<ProcessResult> runProcessFeeding(const std::vector<std::string>& argv, const std::string& input) {
    if (argv.empty()) return std::nullopt;
    const MemoryFile in("stdin"), out("stdout"), errors("stderr");
    // The input is written in full before spawning, so a large input cannot stall the parent while
    // the child runs.
    if (in.get() < 0 || out.get() < 0 || errors.get() < 0 || !in.fill(input)) return std::nullopt;
    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), in.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), out.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), errors.get(), STDERR_FILENO);
    std::vector<char*> args = argumentPointers(argv);
    pid_t child = 0;
    // posix_spawnp returns its error code instead of setting errno; on this early return the
    // MemoryFile destructors close the parent's descriptors.
    if (posix_spawnp(&child, args[0], actions.get(), nullptr, args.data(), environ) != 0) return std::nullopt;
    const std::optional<int> code = waitForExit(child);
    if (!code) return std::nullopt;
    // Both outputs are read only after the child has exited, so they are complete.
    return ProcessResult{*code, out.text(), errors.text()};
}

std::optional<ProcessOutput> runProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return std::nullopt;
    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except the write end copied onto stdout by
    // dup2.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = argumentPointers(argv);
    pid_t child = 0;
    const int started = posix_spawnp(&child, args[0], actions.get(), nullptr, args.data(), environ);
    // The parent closes its write end at once, so read reaches end-of-file when the child, the
    // only writer left, exits; otherwise the read loop would never end.
    close(pipeEnds[1]);
    if (started != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    ProcessOutput result;
    char buffer[4096];
    // Reads until end-of-file before waiting, so a child that writes more than the pipe holds
    // never gets stuck on a full pipe.
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            result.output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    // If the wait fails, the output already collected is dropped along with the exit code.
    const std::optional<int> code = waitForExit(child);
    if (!code) return std::nullopt;
    result.exitCode = *code;
    return result;
}

bool startDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // The shell puts the program in the background and ends at once; the program's name and
    // arguments reach it as positional parameters, so no text of theirs is parsed.
    std::vector<std::string> shellArgv{"sh", "-c", "\"$0\" \"$@\" >/dev/null 2>&1 </dev/null &"};
    // Placed after the script, the first program argument becomes $0 and the rest become "$@".
    shellArgv.insert(shellArgv.end(), argv.begin(), argv.end());
    std::vector<char*> args = argumentPointers(shellArgv);
    pid_t shell = 0;
    // Uses plain posix_spawn with the fixed /bin/sh path, so the shell itself is not looked up on
    // PATH.
    if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, args.data(), environ) != 0) return false;
    const std::optional<int> code = waitForExit(shell);
    // Only the shell's exit is checked, and it succeeds once the background job is launched,
    // whether or not the program itself then starts.
    return code && *code == 0;
}

}  // namespace arkelon
