#include "support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace arkelon::test {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// In a session of its own, in `folder`, input from /dev/null, output to the two paths.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
            const std::vector<EnvironmentChange>& environment, const std::string& outPath,
            const std::string& errPath) {
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        for (const auto& [name, value] : environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

}  // namespace

pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
    return spawn(program, arguments, folder, {}, "/dev/null", "/dev/null");
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const std::vector<EnvironmentChange>& environment) {
    // Outside `folder`, so that a run over the folder does not meet them.
    std::string outPath = "/tmp/arkelon-run-out-XXXXXX";
    std::string errPath = "/tmp/arkelon-run-err-XXXXXX";
    ::close(::mkstemp(outPath.data()));
    ::close(::mkstemp(errPath.data()));
    const pid_t child = spawn(program, arguments, folder, environment, outPath, errPath);
    ProgramRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    }
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

}  // namespace arkelon::test
