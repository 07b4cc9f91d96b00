/*
 * Writes the help texts from the command table. The general help lists each subcommand's synopsis,
 * and the per-command help adds its summary. Both end with the exit-status note. The key note
 * appears in the general help and only for commands whose options include kKeyFile.
 */
#include "cli/cli_help.h"

#include "cli/cli_options.h"
#include "cli/command_table.h"

namespace arkelon::cli {

namespace {

constexpr std::string_view kKeyNote =
    "A secure vault's key is read from --key-file FILE (its first line) or asked for on the terminal\n"
    "without echo; never from the command line or the environment.";

constexpr std::string_view kExitNote =
    "Exit status: 0 success, 1 when the vault or some items failed, 2 on usage errors.";

}  // namespace

std::string generalHelp() {
    std::string text = "Usage: arkelon-cli SUBCOMMAND VAULT [ARGUMENTS] [OPTIONS]\n\nSubcommands:\n";
    // One line per table entry, in the table's order.
    for (const Command& command : commandTable()) text += "  " + std::string(command.synopsis) + "\n";
    text += "\nEvery subcommand takes --help; secure vaults (.ddbs) take --key-file FILE.\n";
    text += std::string(kKeyNote) + "\n" + std::string(kExitNote) + "\n";
    return text;
}

std::string commandHelp(const Command& command) {
    std::string text =
        "Usage: arkelon-cli " + std::string(command.synopsis) + "\n\n" + std::string(command.summary) + "\n";
    // options is a bit set; the key note is added only when kKeyFile is in it.
    if (command.options & kKeyFile) text += "\n" + std::string(kKeyNote) + "\n";
    text += std::string(kExitNote) + "\n";
    return text;
}

}  // namespace arkelon::cli
