/*
 * Reads a vault back to check it: it runs SQLite's integrity check, lists every row's keys, and
 * fetches one row's content at a time by rowid, so a caller can walk the list and verify each row.
 */
#include "core/store/vault_check.h"

#include <algorithm>

#include "core/store/metadata_queries.h"
#include "core/store/statement.h"

namespace arkelon {

std::vector<std::string> integrityProblems(sqlite3* db) {
    Statement check(db, "PRAGMA integrity_check");
    std::vector<std::string> problems;
    while (check.nextRow(1)) problems.push_back(check.text(0));
    if (check.error() != 0) problems.push_back(check.errorText());
    // SQLite reports a sound file as the single row "ok", which becomes an empty list.
    if (problems.size() == 1 && problems.front() == "ok") problems.clear();
    return problems;
}

std::vector<RowKey> rowKeys(sqlite3* db, std::string& why) {
    Statement rows(db, metadata_sql::kRowKeys);
    std::vector<RowKey> keys;
    while (rows.nextRow(5))
        keys.push_back({rows.integer(0), rows.text(1), rows.integer(2), rows.integer(3), rows.integer(4)});
    if (rows.error() != 0) why = rows.errorText();
    // Read in the file's order, the content comes off the disk in one sweep.
    std::sort(keys.begin(), keys.end(), [](const RowKey& a, const RowKey& b) { return a.rowid < b.rowid; });
    return keys;
}

bool readRowContent(sqlite3* db, int64_t rowid, const std::function<void(const StoredContent&, int64_t regsize)>& use,
                    std::string& why) {
    Statement select(db, "select content, size, type, checksum, regsize from vault where rowid=?");
    select.bind(rowid);
    if (!select.nextRow(5)) {
        // No row and no error means the rowid is gone since the listing.
        why = select.error() != 0 ? select.errorText() : "The row is gone.";
        return false;
    }
    // The content span points into SQLite's current row and lasts only while `select` lives, so
    // `use` must copy what it keeps.
    use(StoredContent{select.blob(0), select.integer(1), select.text(2), select.text(3)}, select.integer(4));
    return true;
}

}  // namespace arkelon
