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
    kDaily = std::uint64_t{1} << 29,
    kWeekly = std::uint64_t{1} << 30,
    kMonthly = std::uint64_t{1} << 31,
    kRemove = std::uint64_t{1} << 32,
    kShow = std::uint64_t{1} << 33,
    // Each of these bits lets a group of names through: the format, the fields, the output,
    // the connection, the password.
    kReportFormat = std::uint64_t{1} << 24,
    kReportFields = std::uint64_t{1} << 25,
    kOutput = std::uint64_t{1} << 26,
    kFtpConnection = std::uint64_t{1} << 27,
    kPasswordFile = std::uint64_t{1} << 28,
    kScanDevices = std::uint64_t{1} << 34,
    kProbe = std::uint64_t{1} << 35,
    kDrive = std::uint64_t{1} << 38,
    kCommitted = std::uint64_t{1} << 42,
};

struct Command;

struct CliOptions {
    std::vector<std::string> operands;
    bool help = false;
    bool recursive = false;
    bool json = false;
    bool force = false;
    // add and sync: a line per revision once it has committed.
    bool committed = false;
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
    // The schedule's frequency with its value as given (an hour, or a weekday); schedule checks them.
    std::optional<std::string> daily;
    std::optional<std::string> weekly;
    std::optional<std::string> monthly;
    bool remove = false;
    bool show = false;
    // report: --html / --xml, the optional fields, the change log instead, the file to write.
    bool html = false;
    bool xml = false;
    bool withCategory = false;
    bool withLabel = false;
    bool log = false;
    std::string output;
    // upload: the connection, and the file holding the password.
    std::optional<std::string> server;
    std::optional<std::string> user;
    std::string folder;
    std::string passwordFile;
    // The drive of a backup: a device or "stdio:" and an image file's path.
    std::string drive;
    // scan: list the scanners, or see whether one answers.
    bool devices = false;
    bool probe = false;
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
