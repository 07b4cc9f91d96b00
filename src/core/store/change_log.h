#pragma once
// The change log inside each vault: one row per action of the main window.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace arkelon {

struct OpenVault;
class Connection;
class ProgramFolders;
class SystemInfo;

struct ChangeLog {
    int limit = 0;  // 0: off; otherwise 500..10000
    std::string computer = "unknown";
    std::string user = "unknown";

    // True while the limit lies in 500..10000.
    bool on() const;

    // Writes one row for the open vault; does nothing while logging is off. A second row
    // within the same second is refused by the table's key and lost; every failure is silent.
    void write(const OpenVault& vault, std::string_view action) const;
};

// Logging off, with the machine's computer and user names ("unknown" where the system gives none).
ChangeLog changeLogFor(const SystemInfo& system);

// Takes the limit from Arkelon.ini, creating the file when it is missing.
void readLogLimit(ChangeLog& log, const ProgramFolders& folders);

struct LogEntry {
    std::string date;
    std::string computer;
    std::string user;
    std::string action;
};
// Every row of the log, oldest first.
std::vector<LogEntry> readChangeLog(sqlite3* db);

// Empties the log table and compacts the vault file; results are ignored.
void eraseChangeLog(const Connection& connection);

// The vault layer's "Open"/"Close" call point writing to `log`, which must outlive it; the
// limit in force at each call applies.
std::function<void(OpenVault&, std::string_view)> recordingTo(const ChangeLog& log);

}  // namespace arkelon
