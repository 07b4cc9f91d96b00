#include "cli_run.h"

#include "support/program_run.h"

namespace arkelon::test {

CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder) {
    ProgramRun run = runProgram(ARKELON_CLI_PATH, arguments, folder);
    return {run.status, std::move(run.out), std::move(run.err)};
}

}  // namespace arkelon::test
