/*
 * Turns the argument vector into a ParsedCommandLine. arguments[1] names the subcommand, which is
 * found with findCommand. parseOptions walks the remaining arguments, splits operands from
 * options, and matches each option name in kOptionNames against the subcommand's bit mask.
 * applyOption then stores the value in CliOptions, checking the numeric ones. The first refusal
 * stops parsing and comes back as text. Operand counts are checked afterwards unless help was
 * asked for.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <string_view>

#include "cli/command_table.h"

namespace arkelon::cli {

namespace {

struct OptionName {
    std::string_view name;
    CliOption option;
    bool takesValue;
};

// Several names share one bit, such as --html and --xml under kReportFormat, and applyOption tells
// them apart by name. "--category" appears twice: once taking a value (kCategory) and once as a
// report flag (kReportFields).
constexpr OptionName kOptionNames[] = {
    {"--help", kHelp, false},           {"-h", kHelp, false},          {"--recursive", kRecursive, false},
    {"-r", kRecursive, false},          {"--json", kJson, false},      {"--force", kForce, false},
    {"--description", kDescription, true}, {"--category", kCategory, true}, {"--revision", kRevision, true},
    {"--to", kTo, true},                {"--key-file", kKeyFile, true}, {"--jobs", kJobs, true},
    {"-j", kJobs, true},
    {"--types", kTypes, true},          {"--since", kSince, true},     {"--until", kUntil, true},
    {"--min-size", kMinSize, true},     {"--max-size", kMaxSize, true}, {"--name", kName, true},
    {"--exclude", kExclude, true},
    {"--source-key-file", kSourceKeyFile, true},
    {"--encrypt", kEncrypt, false},     {"--zip", kZip, false},        {"--share-key-file", kShareKeyFile, true},
    {"--daily", kDaily, true},          {"--weekly", kWeekly, true},   {"--monthly", kMonthly, true},
    {"--remove", kRemove, false},       {"--show", kShow, false},
    {"--html", kReportFormat, false},   {"--xml", kReportFormat, false},
    {"--category", kReportFields, false}, {"--label", kReportFields, false}, {"--log", kReportFields, false},
    {"-o", kOutput, true},              {"--output", kOutput, true},
    {"--server", kFtpConnection, true}, {"--user", kFtpConnection, true}, {"--folder", kFtpConnection, true},
    {"--password-file", kPasswordFile, true},
    {"--drive", kDrive, true},
    {"--devices", kScanDevices, false}, {"--probe", kProbe, false},
    {"--committed", kCommitted, false},
};

// The most worker threads --jobs accepts.
constexpr int64_t kMaxJobs = 256;

// A whole number from 1 on.
std::optional<int64_t> parseCount(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only whole numbers from 1 up pass: "0", "-3" and "3x" are all refused.
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// Stores one option's value; the refusal text when it is malformed.
std::string applyOption(CliOptions& options, const OptionName& given, const std::string& value) {
    const std::string_view name = given.name;
    switch (given.option) {
    case kHelp: options.help = true; break;
    case kRecursive: options.recursive = true; break;
    case kJson: options.json = true; break;
    case kForce: options.force = true; break;
    case kCommitted: options.committed = true; break;
    case kDescription: options.description = value; break;
    case kCategory: options.category = value; break;
    case kRevision:
        options.revision = parseCount(value);
        if (!options.revision) return "--revision needs a whole number from 1 on, not '" + value + "'";
        break;
    case kTo: options.to = value; break;
    case kKeyFile: options.keyFile = value; break;
    case kSourceKeyFile: options.sourceKeyFile = value; break;
    case kShareKeyFile: options.shareKeyFile = value; break;
    case kEncrypt: options.encrypt = true; break;
    case kZip: options.zip = true; break;
    case kJobs:
        // The range check keeps the value within unsigned before the cast.
        if (const auto jobs = parseCount(value); jobs && *jobs <= kMaxJobs) {
            options.jobs = static_cast<unsigned>(*jobs);
            break;
        }
        return "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not '" + value + "'";
    case kTypes: options.types = value; break;
    case kSince: options.since = value; break;
    case kUntil: options.until = value; break;
    case kMinSize: options.minSize = value; break;
    case kMaxSize: options.maxSize = value; break;
    case kName: options.name = value; break;
    case kExclude: options.excludes.push_back(value); break;
    case kDaily: options.daily = value; break;
    case kWeekly: options.weekly = value; break;
    case kMonthly: options.monthly = value; break;
    case kRemove: options.remove = true; break;
    case kShow: options.show = true; break;
    // The one kReportFormat bit covers both names, so the name decides which flag is set.
    case kReportFormat: (name == "--html" ? options.html : options.xml) = true; break;
    case kReportFields:
        if (name == "--category") options.withCategory = true;
        if (name == "--label") options.withLabel = true;
        if (name == "--log") options.log = true;
        break;
    case kOutput: options.output = value; break;
    case kFtpConnection:
        if (name == "--server") options.server = value;
        if (name == "--user") options.user = value;
        if (name == "--folder") options.folder = value;
        break;
    case kPasswordFile: options.passwordFile = value; break;
    case kDrive: options.drive = value; break;
    case kScanDevices: options.devices = true; break;
    case kProbe: options.probe = true; break;
    }
    // An empty string means the value was accepted.
    return {};
}

std::string parseOptions(const Command& command, const std::vector<std::string>& arguments, CliOptions& options) {
    bool operandsOnly = false;
    // arguments[0] is the program and arguments[1] the subcommand, so options start at index 2.
    for (size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument or a lone "-" is an operand, and so is everything after "--".
        if (operandsOnly || argument.size() < 2 || argument[0] != '-') {
            options.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            operandsOnly = true;
            continue;
        }
        // The name ends at the first '='. With no '=', npos makes the name the whole argument, and
        // "--name=a=b" gives the value "a=b".
        const size_t equals = argument.find('=');
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const OptionName* known = nullptr;
        // A name may mean one thing to one subcommand and another to the next (--category).
        for (const OptionName& candidate : kOptionNames)
            if (candidate.name == name && (!known || (command.options & candidate.option))) known = &candidate;
        if (!known || !(command.options & known->option))
            return "'" + std::string(name) + "' is not an option of " + std::string(command.name);
        std::string value;
        if (known->takesValue) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as the value even when it starts with '-', so "--name
                // --json" sets name to "--json".
                value = arguments[++i];
            } else {
                return std::string(name) + " needs a value";
            }
        } else if (equals != std::string::npos) {
            return std::string(name) + " takes no value";
        }
        if (std::string refusal = applyOption(options, *known, value); !refusal.empty()) return refusal;
    }
    return {};
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // Only the program name was given.
    if (arguments.size() < 2) return {nullptr, std::nullopt, "a subcommand is needed"};
    const std::string& first = arguments[1];
    // The all-empty result (null command, no options, no error) stands for general help.
    if (first == "--help" || first == "-h" || first == "help") return {};
    const Command* command = findCommand(first);
    if (!command) return {nullptr, std::nullopt, "'" + first + "' is not a subcommand"};
    CliOptions options;
    if (std::string refusal = parseOptions(*command, arguments, options); !refusal.empty())
        return {command, std::nullopt, refusal};
    // Help for a subcommand skips the operand count checks.
    if (options.help) return {command, options, {}};
    if (options.operands.size() < command->minOperands)
        return {command, std::nullopt,
                std::string(command->name) + " needs " +
                    (command->minOperands == 1 ? std::string("a vault") : std::string("a vault and more"))};
    if (options.operands.size() > command->maxOperands)
        return {command, std::nullopt, "too many operands for " + std::string(command->name)};
    return {command, options, {}};
}

}  // namespace arkelon::cli
