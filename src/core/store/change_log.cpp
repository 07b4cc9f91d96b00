#include "core/store/change_log.h"

#include "core/ports/system_info.h"
#include "core/settings/settings_catalogue.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

std::string nameOrUnknown(std::string name) { return name.empty() ? "unknown" : name; }

}  // namespace

bool ChangeLog::on() const { return limit >= settings::kMinChangeLogLimit && limit <= settings::kMaxChangeLogLimit; }

void ChangeLog::write(const OpenVault& vault, std::string_view action) const {
    if (!on()) return;
    sqlite3* db = vault.connection.get();
    // The log does not shrink row by row: once past the limit it starts again from empty.
    if (limit < queryInteger(db, "select count() from log")) eraseChangeLog(vault.connection);
    const std::string_view text = action.empty() ? std::string_view("unknown") : action;
    Statement insert(db, "insert into log VALUES (?,DATETIME('now','localtime'),?,?,?)");
    if (insert.bind(computer).bind(vault.path).bind(text).bind(user).execute()) return;
    // The date is the table's key, in whole seconds: a second row within the same second would
    // be lost. It takes the next second after the newest row instead, in the same form.
    Statement later(db,
                    "insert into log select ?, next, ?, ?, ? from "
                    "(select DATETIME(max(date),'+1 second') as next from log) where next is not null");
    later.bind(computer).bind(vault.path).bind(text).bind(user).execute();
}

ChangeLog changeLogFor(const SystemInfo& system) {
    ChangeLog log;
    log.computer = nameOrUnknown(system.computerName());
    log.user = nameOrUnknown(system.userName());
    return log;
}

void readLogLimit(ChangeLog& log, const ProgramFolders& folders) { log.limit = settings::readChangeLogLimit(folders); }

std::vector<LogEntry> readChangeLog(sqlite3* db) {
    Statement rows(db, "select date, computer, user, action from log order by date");
    std::vector<LogEntry> entries;
    while (rows.nextRow(4)) entries.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3)});
    return entries;
}

void eraseChangeLog(const Connection& connection) {
    executeIgnoringResult(connection.get(), "delete from log");
    // Plain VACUUM: SQLite reads a name after it as a schema name, and "log" is none.
    executeIgnoringResult(connection.get(), "VACUUM");
}

std::function<void(OpenVault&, std::string_view)> recordingTo(const ChangeLog& log) {
    return [&log](OpenVault& vault, std::string_view action) { log.write(vault, action); };
}

}  // namespace arkelon
