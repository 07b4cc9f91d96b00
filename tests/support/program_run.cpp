/*
 * Starts the project's programs as child processes for tests and collects what they print. spawn
 * forks. The child starts a session of its own, applies the environment changes and opens its
 * three streams. It can take the user nobody's identity, then enters the folder, rewires
 * descriptors 0 to 2 and execs; setup failures end it with 127 or 126. runProgram hands spawn two
 * temporary files and polls the child every 5 ms, feeding its standard error to the watcher. After
 * the deadline it kills the child's whole process group, then reads and deletes both files.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace arkelon::test {

namespace {

// A file that cannot be opened yields an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const passwd* nobody() { return ::getpwnam("nobody"); }

// In the child, before exec: false when the identity cannot be taken.
bool becomeOrdinaryUser() {
    // Without root there is no power to give up, so this counts as success.
    if (::geteuid() != 0) return true;
    const passwd* user = nobody();
    // Groups and group must be dropped while still root, since after setuid the process may no
    // longer change them; a missing nobody fails the whole step.
    return user && ::setgroups(0, nullptr) == 0 && ::setgid(user->pw_gid) == 0 && ::setuid(user->pw_uid) == 0;
}

// In a session of its own, in `folder`, input from /dev/null, output to the two paths.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
            const std::vector<EnvironmentChange>& environment, bool asOrdinaryUser, const std::string& outPath,
            const std::string& errPath) {
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into `all`, which the forked child inherits, so they stay valid up to
    // execv.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // A failed fork returns -1, which runProgram treats as no child and skips waiting.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        // Changes are made in the child only, so the test process keeps its environment; a value
        // of nullopt removes the variable.
        for (const auto& [name, value] : environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // Opened while still root: the mkstemp files are mode 0600 and owned by the test process's
        // user, so nobody could not open them later.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        if (asOrdinaryUser && !becomeOrdinaryUser()) ::_exit(126);
        // The folder is entered after the identity change, so its permissions are checked against
        // nobody.
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

}  // namespace

// True when not root, or when the user nobody exists to switch to.
bool canRunAsOrdinaryUser() { return ::geteuid() != 0 || nobody() != nullptr; }

bool checkAsOrdinaryUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    // The child exits 0 only when both the identity change and `check` succeed.
    if (child == 0) ::_exit(becomeOrdinaryUser() && check() ? 0 : 1);
    int status = 0;
    // A failed fork or a child killed by a signal both count as false.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
    return spawn(program, arguments, folder, {}, false, "/dev/null", "/dev/null");
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const std::vector<EnvironmentChange>& environment,
                      const RunLimits& limits, const ErrorsWatch& watchErrors) {
    // Outside `folder`, so that a run over the folder does not meet them.
    std::string outPath = "/tmp/arkelon-run-out-XXXXXX";
    std::string errPath = "/tmp/arkelon-run-err-XXXXXX";
    ::close(::mkstemp(outPath.data()));
    ::close(::mkstemp(errPath.data()));
    const pid_t child = spawn(program, arguments, folder, environment, limits.asOrdinaryUser, outPath, errPath);
    ProgramRun run;
    // A steady clock, so changes to the wall clock do not move the deadline.
    const auto deadline = std::chrono::steady_clock::now() + limits.deadline;
    int status = 0;
    pid_t done = 0;
    // waitpid returns 0 while the child still runs.
    while (child > 0 && (done = ::waitpid(child, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The child leads a process group of its own.
            ::kill(-child, SIGKILL);
            // Reaped so that no zombie remains.
            done = ::waitpid(child, &status, 0);
            run.timedOut = true;
            break;
        }
        // The whole text so far each time, so a watcher sees earlier lines again.
        if (watchErrors) watchErrors(slurp(errPath));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A timed-out run keeps status -1 and signal 0 even though SIGKILL ended it.
    if (done == child && !run.timedOut) {
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    // Read only once the child has ended, so the text is complete.
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

}  // namespace arkelon::test
