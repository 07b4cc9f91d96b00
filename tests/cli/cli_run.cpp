#include "cli_run.h"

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

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const passwd* nobody() { return ::getpwnam("nobody"); }

// In the child, before exec: false when the identity cannot be taken.
bool becomeOrdinaryUser() {
    if (::geteuid() != 0) return true;
    const passwd* user = nobody();
    return user && ::setgroups(0, nullptr) == 0 && ::setgid(user->pw_gid) == 0 && ::setuid(user->pw_uid) == 0;
}

}  // namespace

bool canRunAsOrdinaryUser() { return ::geteuid() != 0 || nobody() != nullptr; }

CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder, const ChildSettings& settings) {
    // Outside `folder`, so that a run over the folder does not meet them.
    std::string outPath = "/tmp/arkelon-cli-out-XXXXXX";
    std::string errPath = "/tmp/arkelon-cli-err-XXXXXX";
    ::close(::mkstemp(outPath.data()));
    ::close(::mkstemp(errPath.data()));
    std::vector<std::string> all{settings.program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        if (settings.asOrdinaryUser && !becomeOrdinaryUser()) ::_exit(126);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    CliRun run;
    const auto deadline = std::chrono::steady_clock::now() + settings.deadline;
    int status = 0;
    pid_t done = 0;
    while (child > 0 && (done = ::waitpid(child, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The child leads a process group of its own.
            ::kill(-child, SIGKILL);
            done = ::waitpid(child, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == child && WIFEXITED(status) && !run.timedOut) run.status = WEXITSTATUS(status);
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

}  // namespace arkelon::test
