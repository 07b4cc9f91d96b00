#pragma once
// The program's settings files and their keys, with the readers and writers of the files
// the application shell owns. Each file is read when its feature needs it, never cached.
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

class ProgramFolders;

namespace settings {

inline constexpr std::string_view kArkelonIni = "Arkelon.ini";
inline constexpr std::string_view kTalkIni = "talk.ini";
inline constexpr std::string_view kBoostIni = "boost.ini";
inline constexpr std::string_view kFavoritesIni = "favorites.ini";
inline constexpr std::string_view kFilterIni = "filter.ini";
inline constexpr std::string_view kSetupIni = "setup.ini";
inline constexpr std::string_view kSearchIni = "search.ini";
inline constexpr std::string_view kTaskIni = "task.ini";
inline constexpr std::string_view kVscanIni = "vscan.ini";
inline constexpr std::string_view kFtpIni = "ftp.ini";

inline constexpr std::string_view kChangeLogsKey = "Change Logs:";
inline constexpr std::string_view kTalkKey = "Talk:";
inline constexpr std::string_view kBoostKey = "Boost:";
inline constexpr std::string_view kVaultKey = "Vault:";
inline constexpr std::string_view kFilterKey = "Filter:";
inline constexpr std::string_view kLastKey = "Last:";
inline constexpr std::string_view kEmailKey = "Email:";

inline constexpr int kMinChangeLogLimit = 500;
inline constexpr int kMaxChangeLogLimit = 10000;
inline constexpr int kMinBoost = 1;
inline constexpr int kMaxBoost = 10;

// Arkelon.ini: the change-log limit, 0 (off) unless it lies in 500..10000.
// A missing file is created holding "Change Logs:0".
int readChangeLogLimit(const ProgramFolders& folders);
// False when the file could not be written.
bool writeChangeLogLimit(const ProgramFolders& folders, int limit);

// talk.ini: on when the value, lowercased, is "yes". A missing file is created holding "Talk:no".
bool readTalk(const ProgramFolders& folders);
void writeTalk(const ProgramFolders& folders, bool on);

// boost.ini: the worker count, 1 unless it lies in 1..10. A missing file is created holding "Boost:1".
int readBoost(const ProgramFolders& folders);
// Writes only a value in 1..10.
void writeBoost(const ProgramFolders& folders, int boost);

// favorites.ini: vault paths ending in ".ddb" or "ddbs" (any case), in file order.
std::vector<std::string> readFavorites(const ProgramFolders& folders);
// An empty list leaves the file as it was.
void writeFavorites(const ProgramFolders& folders, const std::vector<std::string>& favorites);

// filter.ini: the user's "do not compress" entries, in file order.
std::vector<std::string> readFilters(const ProgramFolders& folders);
// An empty list leaves the file as it was.
void writeFilters(const ProgramFolders& folders, const std::vector<std::string>& filters);

}  // namespace settings
}  // namespace arkelon
