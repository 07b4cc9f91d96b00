#include "cli_run.h"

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

// In a session of its own, in `folder`, input from /dev/null.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& folder, const std::string& outPath,
            const std::string& errPath) {
    std::vector<std::string> all{ARKELON_CLI_PATH};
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

pid_t startCli(const std::vector<std::string>& arguments, const std::string& folder) {
    return spawn(arguments, folder, "/dev/null", "/dev/null");
}

CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder) {
    // Outside `folder`, so that a run over the folder does not meet them.
    std::string outPath = "/tmp/arkelon-cli-out-XXXXXX";
    std::string errPath = "/tmp/arkelon-cli-err-XXXXXX";
    ::close(::mkstemp(outPath.data()));
    ::close(::mkstemp(errPath.data()));
    const pid_t child = spawn(arguments, folder, outPath, errPath);
    CliRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

}  // namespace arkelon::test
