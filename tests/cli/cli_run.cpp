#include "cli_run.h"

#include "support/program_run.h"

namespace arkelon::test {

CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder) {
    ProgramRun run = runProgram(ARKELON_CLI_PATH, arguments, folder);
    return {run.status, std::move(run.out), std::move(run.err)};
}

pid_t startCli(const std::vector<std::string>& arguments, const std::string& folder) {
    return startProgram(ARKELON_CLI_PATH, arguments, folder);
}

}  // namespace arkelon::test
