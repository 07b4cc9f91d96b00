#pragma once
// The result lines of one synchronize run, in the forms the log window and the Sync log
// files show, and the Sync log file itself.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

class ProgramFolders;

using SyncLog = std::vector<std::string>;

inline constexpr std::string_view kSyncLogCaption = "Arkelon Synchronize Log";

std::string syncHeaderLine(std::string_view vaultPath);
std::string upToDateLine(std::string_view name);
std::string addedLine(int64_t revision, std::string_view name);
// `error` is a system error text ("Error: ..."); `what` the item name or the compared file.
std::string syncFailedLine(std::string_view error, std::string_view what);
std::string fileInUseLine(std::string_view path);
// The reason, when there is one, follows the name.
std::string vaultUpdateErrorLine(std::string_view name, std::string_view reason = {});
std::string noRevisionLeftLine(std::string_view name);
std::string notInVaultLine(std::string_view name);

// "Sync " + the vault date text of `when` + ".log" in the program folder.
std::string syncLogFilePath(const ProgramFolders& folders, std::time_t when);

// Each line followed by a newline.
std::string syncLogText(const SyncLog& lines);

struct SyncLogFile {
    std::string path;   // the file written; empty when none could be made
    std::string error;  // the system's reason when none could be made
};

// Writes `text` into a new file at syncLogFilePath, or, when that name is taken, at
// "Sync <date> (2).log", "(3)" and so on: a log is never replaced, and runs started in the
// same second each keep their own.
SyncLogFile writeSyncLog(const ProgramFolders& folders, std::time_t when, std::string_view text);

}  // namespace arkelon
