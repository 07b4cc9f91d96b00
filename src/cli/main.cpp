// arkelon-cli: the vault core for scripts and power users, without a window.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/cli_help.h"
#include "cli/cli_options.h"
#include "cli/command_table.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> arguments(argv, argv + argc);
    const arkelon::cli::ParsedCommandLine parsed = arkelon::cli::parseCommandLine(arguments);
    if (!parsed.options) {
        if (parsed.error.empty()) {
            std::fputs(arkelon::cli::generalHelp().c_str(), stdout);
            return arkelon::cli::kExitOk;
        }
        std::fprintf(stderr, "arkelon-cli: %s\nTry 'arkelon-cli --help'.\n", parsed.error.c_str());
        return arkelon::cli::kExitUsage;
    }
    if (parsed.options->help) {
        std::fputs(arkelon::cli::commandHelp(*parsed.command).c_str(), stdout);
        return arkelon::cli::kExitOk;
    }
    arkelon::cli::CliContext context(*parsed.options);
    int status = parsed.command->run(context);
    // Rows that could not be read while another program held the vault are no answer.
    if (context.vaultHeldElsewhere()) status = context.vaultInUse();
    context.closeVault();
    return status;
}
