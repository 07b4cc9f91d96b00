#include "cli/cli_options.h"

#include <charconv>

namespace arkelon::cli {

namespace {

enum Option : unsigned {
    kHelp = 1,
    kRecursive = 2,
    kJson = 4,
    kForce = 8,
    kDescription = 16,
    kCategory = 32,
    kRevision = 64,
    kTo = 128,
    kKeyFile = 256,
};

struct CommandInfo {
    std::string_view name;
    std::string_view synopsis;
    std::string_view summary;
    unsigned options;
    size_t minOperands;
    size_t maxOperands;
};

constexpr size_t kMany = static_cast<size_t>(-1);

constexpr CommandInfo kCommands[] = {
    {"create", "create VAULT", "Makes a new empty plain vault; VAULT must end in .ddb and must not exist.", kHelp, 1,
     1},
    {"add", "add VAULT PATH... [--recursive] [--description TEXT] [--category NAME]",
     "Stores files (and what folders hold, with --recursive). Unchanged files are skipped; a changed file\n"
     "becomes a new revision. Description and category default to \"none\"; the category must exist.",
     kHelp | kRecursive | kDescription | kCategory | kKeyFile, 2, kMany},
    {"list", "list VAULT [--json]", "Shows every stored revision, as a table or as JSON.", kHelp | kJson | kKeyFile, 1,
     1},
    {"extract", "extract VAULT NAME [--revision N] [--to DIR] [--force]",
     "Writes one item (its newest revision unless --revision) into DIR (default: the current folder).\n"
     "NAME is the full stored path or the file name. An existing file is replaced only with --force.",
     kHelp | kRevision | kTo | kForce | kKeyFile, 2, 2},
    {"restore", "restore VAULT [NAME...] [--force]",
     "Writes the newest revision of the named items (all items without NAME) back to their source paths.\n"
     "A differing file already there is replaced only with --force.",
     kHelp | kForce | kKeyFile, 1, kMany},
    {"sync", "sync VAULT",
     "Compares every item with its source file and stores changed files as new revisions;\n"
     "prints the result lines on standard output.",
     kHelp | kKeyFile, 1, 1},
    {"stat", "stat VAULT", "Prints the vault's statistics lines.", kHelp | kKeyFile, 1, 1},
    {"log", "log VAULT", "Prints the vault's change log.", kHelp | kKeyFile, 1, 1},
    {"encrypt", "encrypt VAULT", "Turns the plain vault VAULT into the secure vault VAULT + \"s\" and removes VAULT.",
     kHelp | kKeyFile, 1, 1},
    {"decrypt", "decrypt VAULT", "Turns the secure vault VAULT (.ddbs) back into a plain .ddb and removes VAULT.",
     kHelp | kKeyFile, 1, 1},
};

constexpr std::string_view kKeyNote =
    "A secure vault's key is read from --key-file FILE (its first line) or asked for on the terminal\n"
    "without echo; never from the command line or the environment.";

constexpr std::string_view kExitNote =
    "Exit status: 0 success, 1 when the vault or some items failed, 2 on usage errors.";

const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& entry : kCommands)
        if (entry.name == name) return &entry;
    return nullptr;
}

struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

constexpr OptionName kOptionNames[] = {
    {"--help", kHelp, false},           {"-h", kHelp, false},          {"--recursive", kRecursive, false},
    {"-r", kRecursive, false},          {"--json", kJson, false},      {"--force", kForce, false},
    {"--description", kDescription, true}, {"--category", kCategory, true}, {"--revision", kRevision, true},
    {"--to", kTo, true},                {"--key-file", kKeyFile, true},
};

std::optional<int64_t> parseRevision(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// Stores one option's value; the refusal text when it is malformed.
std::string applyOption(CliOptions& options, Option option, const std::string& value) {
    switch (option) {
    case kHelp: options.help = true; break;
    case kRecursive: options.recursive = true; break;
    case kJson: options.json = true; break;
    case kForce: options.force = true; break;
    case kDescription: options.description = value; break;
    case kCategory: options.category = value; break;
    case kRevision:
        options.revision = parseRevision(value);
        if (!options.revision) return "--revision needs a whole number from 1 on, not '" + value + "'";
        break;
    case kTo: options.to = value; break;
    case kKeyFile: options.keyFile = value; break;
    }
    return {};
}

std::string parseOptions(const CommandInfo& entry, const std::vector<std::string>& arguments, CliOptions& options) {
    bool operandsOnly = false;
    for (size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (operandsOnly || argument.size() < 2 || argument[0] != '-') {
            options.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            operandsOnly = true;
            continue;
        }
        const size_t equals = argument.find('=');
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const OptionName* known = nullptr;
        for (const OptionName& candidate : kOptionNames)
            if (candidate.name == name) known = &candidate;
        if (!known || !(entry.options & known->option))
            return "'" + std::string(name) + "' is not an option of " + std::string(entry.name);
        std::string value;
        if (known->takesValue) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return std::string(name) + " needs a value";
            }
        } else if (equals != std::string::npos) {
            return std::string(name) + " takes no value";
        }
        if (std::string refusal = applyOption(options, known->option, value); !refusal.empty()) return refusal;
    }
    return {};
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return {std::nullopt, "a subcommand is needed"};
    const std::string& first = arguments[1];
    if (first == "--help" || first == "-h" || first == "help") return {};
    const CommandInfo* entry = findCommand(first);
    if (!entry) return {std::nullopt, "'" + first + "' is not a subcommand"};
    CliOptions options;
    options.command = first;
    if (std::string refusal = parseOptions(*entry, arguments, options); !refusal.empty())
        return {std::nullopt, refusal};
    if (options.help) return {options, {}};
    if (options.operands.size() < entry->minOperands)
        return {std::nullopt, std::string(entry->name) + " needs " +
                                  (entry->minOperands == 1 ? std::string("a vault") : std::string("a vault and more"))};
    if (options.operands.size() > entry->maxOperands)
        return {std::nullopt, "too many operands for " + std::string(entry->name)};
    return {options, {}};
}

std::string generalHelp() {
    std::string text = "Usage: arkelon-cli SUBCOMMAND VAULT [ARGUMENTS] [OPTIONS]\n\nSubcommands:\n";
    for (const CommandInfo& entry : kCommands) text += "  " + std::string(entry.synopsis) + "\n";
    text += "\nEvery subcommand takes --help; secure vaults (.ddbs) take --key-file FILE.\n";
    text += std::string(kKeyNote) + "\n" + std::string(kExitNote) + "\n";
    return text;
}

std::string commandHelp(std::string_view command) {
    const CommandInfo* entry = findCommand(command);
    if (!entry) return generalHelp();
    std::string text = "Usage: arkelon-cli " + std::string(entry->synopsis) + "\n\n" + std::string(entry->summary) + "\n";
    if (entry->options & kKeyFile) text += "\n" + std::string(kKeyNote) + "\n";
    text += std::string(kExitNote) + "\n";
    return text;
}

}  // namespace arkelon::cli
