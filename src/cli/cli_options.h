#pragma once
// The tool's command line: one subcommand, its operands and its options.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitItemsFailed = 1;
inline constexpr int kExitUsage = 2;

struct CliOptions {
    std::string command;
    std::vector<std::string> operands;
    bool help = false;
    bool recursive = false;
    bool json = false;
    bool force = false;
    std::string description = "none";
    std::string category = "none";
    std::optional<int64_t> revision;
    std::string to = ".";
    std::string keyFile;
};

struct ParsedCommandLine {
    std::optional<CliOptions> options;
    // Why the command line was refused; empty with no options means general help.
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The whole help text, or one subcommand's.
std::string generalHelp();
std::string commandHelp(std::string_view command);

}  // namespace arkelon::cli
