/*
 * Thin wrappers over the shared program runner: runCli passes on the chosen program, user switch
 * and deadline, then repacks status, timeout flag and both outputs; startCli launches the built
 * tool without waiting.
 */
#include "cli_run.h"

namespace arkelon::test {

CliRun runCli(const std::vector<std::string>& arguments, const std::string& folder, const ChildSettings& settings) {
    ProgramRun run = runProgram(settings.program, arguments, folder, {}, {settings.asOrdinaryUser, settings.deadline});
    return {run.status, run.timedOut, std::move(run.out), std::move(run.err)};
}

pid_t startCli(const std::vector<std::string>& arguments, const std::string& folder) {
    return startProgram(ARKELON_CLI_PATH, arguments, folder);
}

}  // namespace arkelon::test
