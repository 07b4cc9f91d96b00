#pragma once
// The tool's command line: one subcommand, its operands and its options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arkelon::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitItemsFailed = 1;
inline constexpr int kExitUsage = 2;

// The options a subcommand may take, as bits of its entry in the table of subcommands.
enum CliOption : std::uint64_t {
    kHelp = 1,
    kRecursive = 2,
    kJson = 4,
    kForce = 8,
    kDescription = 16,
    kCategory = 32,
    kRevision = 64,
    kTo = 128,
    kKeyFile = 256,
    kJobs = 512,
    kTypes = 1024,
    kSince = 2048,
    kUntil = 4096,
    kMinSize = 8192,
    kMaxSize = 16384,
    kName = 32768,
    kExclude = 65536,
    kSourceKeyFile = 131072,
    kEncrypt = 262144,
    kZip = 524288,
    kShareKeyFile = 1048576,
    kDrive = 1ULL << 38,
};

struct Command;

struct CliOptions {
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
    // The key of an import source, and of a shared vault to encrypt.
    std::string sourceKeyFile;
    std::string shareKeyFile;
    bool encrypt = false;
    bool zip = false;
    // Worker threads; none given: one per core.
    std::optional<unsigned> jobs;
    // The search criteria of load, as given; load checks them.
    std::optional<std::string> types;
    std::optional<std::string> since;
    std::optional<std::string> until;
    std::optional<std::string> minSize;
    std::optional<std::string> maxSize;
    std::optional<std::string> name;
    std::vector<std::string> excludes;
    // The drive of a backup: a device or "stdio:" and an image file's path.
    std::string drive;
};

struct ParsedCommandLine {
    // The subcommand named; null when none is.
    const Command* command = nullptr;
    std::optional<CliOptions> options;
    // Why the command line was refused; empty with no options means general help.
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace arkelon::cli
