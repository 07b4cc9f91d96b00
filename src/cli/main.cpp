// arkelon-cli: the vault core for scripts and power users, without a window.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/cli_options.h"

namespace {

using arkelon::cli::CliContext;

int run(CliContext& context) {
    const std::string& command = context.options().command;
    if (command == "create") return arkelon::cli::runCreate(context);
    if (command == "add") return arkelon::cli::runAdd(context);
    if (command == "list") return arkelon::cli::runList(context);
    if (command == "extract") return arkelon::cli::runExtract(context);
    if (command == "restore") return arkelon::cli::runRestore(context);
    if (command == "sync") return arkelon::cli::runSync(context);
    if (command == "stat") return arkelon::cli::runStat(context);
    if (command == "log") return arkelon::cli::runLog(context);
    if (command == "encrypt") return arkelon::cli::runEncrypt(context);
    return arkelon::cli::runDecrypt(context);
}

}  // namespace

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
        std::fputs(arkelon::cli::commandHelp(parsed.options->command).c_str(), stdout);
        return arkelon::cli::kExitOk;
    }
    CliContext context(*parsed.options);
    int status = run(context);
    // Rows that could not be read while another program held the vault are no answer.
    if (context.vaultHeldElsewhere()) status = context.vaultInUse();
    context.closeVault();
    return status;
}
