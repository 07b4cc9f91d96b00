#include "cli/command_table.h"

#include "cli/cli_commands.h"
#include "cli/cli_options.h"

namespace arkelon::cli {

namespace {

constexpr size_t kMany = static_cast<size_t>(-1);

constexpr Command kCommands[] = {
    {"create", "create VAULT", "Makes a new empty plain vault; VAULT must end in .ddb and must not exist.", kHelp, 1,
     1, runCreate},
    {"add", "add VAULT PATH... [--recursive] [--description TEXT] [--category NAME] [--jobs N]",
     "Stores files (and what folders hold, with --recursive). Unchanged files are skipped; a changed file\n"
     "becomes a new revision. Description and category default to \"none\"; the category must exist.\n"
     "N files are packed at once (default: one per core).",
     kHelp | kRecursive | kDescription | kCategory | kKeyFile | kJobs, 2, kMany, runAdd},
    {"list", "list VAULT [--json]", "Shows every stored revision, as a table or as JSON.", kHelp | kJson | kKeyFile, 1,
     1, runList},
    {"extract", "extract VAULT NAME [--revision N] [--to DIR] [--force]",
     "Writes one item (its newest revision unless --revision) into DIR (default: the current folder).\n"
     "NAME is the full stored path or the file name. An existing file is replaced only with --force.",
     kHelp | kRevision | kTo | kForce | kKeyFile, 2, 2, runExtract},
    {"restore", "restore VAULT [NAME...] [--force] [--jobs N]",
     "Writes the newest revision of the named items (all items without NAME) back to their source paths.\n"
     "A differing file already there is replaced only with --force. N files are written at once\n"
     "(default: one per core).",
     kHelp | kForce | kKeyFile | kJobs, 1, kMany, runRestore},
    {"sync", "sync VAULT",
     "Compares every item with its source file and stores changed files as new revisions;\n"
     "prints the result lines on standard output.",
     kHelp | kKeyFile, 1, 1, runSync},
    {"stat", "stat VAULT", "Prints the vault's statistics lines.", kHelp | kKeyFile, 1, 1, runStat},
    {"log", "log VAULT", "Prints the vault's change log.", kHelp | kKeyFile, 1, 1, runLog},
    {"encrypt", "encrypt VAULT", "Turns the plain vault VAULT into the secure vault VAULT + \"s\" and removes VAULT.",
     kHelp | kKeyFile, 1, 1, runEncrypt},
    {"decrypt", "decrypt VAULT", "Turns the secure vault VAULT (.ddbs) back into a plain .ddb and removes VAULT.",
     kHelp | kKeyFile, 1, 1, runDecrypt},
    {"import", "import VAULT SOURCE [NAME...] [--source-key-file FILE] [--jobs N]",
     "Imports items of another vault (.ddb, or .ddbs with its key), or the files of a zip or rar archive\n"
     "(all of them, or those whose stored name or file name is a NAME). Vault items keep description,\n"
     "label, date and revision; archive files are stored under their Temp path with everything \"none\".\n"
     "Entries that are encrypted, damaged, links or named outside the archive are not imported.",
     kHelp | kKeyFile | kSourceKeyFile | kJobs, 2, kMany, runImport},
    {"share", "share VAULT DEST NAME... [--encrypt] [--share-key-file FILE] [--zip]",
     "Copies every revision of the named items, with their categories, into the new vault DEST (.ddb),\n"
     "which replaces any file there; with --encrypt DEST + \"s\" is written as a secure vault from its\n"
     "first byte (an existing one is never replaced). With --zip DEST becomes a zip archive holding the\n"
     "newest revision of the one item named, under its file name. DEST is never the vault itself.",
     kHelp | kKeyFile | kShareKeyFile | kEncrypt | kZip, 3, kMany, runShare},
};

}  // namespace

std::span<const Command> commandTable() { return kCommands; }

const Command* findCommand(std::string_view name) {
    for (const Command& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}

}  // namespace arkelon::cli
