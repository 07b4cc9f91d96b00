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

// Creates or truncates the file and writes each line followed by a newline; an unwritable
// folder loses the log silently.
void writeSyncLogFile(const std::string& path, const SyncLog& lines);
// The one text of a vault that could not be upgraded, without a line end.
void writeSyncLogText(const std::string& path, std::string_view text);

}  // namespace arkelon
