/*
 * Begins a write transaction with BEGIN IMMEDIATE, or joins one already open when autocommit is
 * off; only a transaction begun here is committed or rolled back here, and run keeps SQLite's
 * reason for a failure.
 */
#include "core/store/write_transaction.h"

#include <sqlite3.h>

#include "core/store/statement.h"

namespace arkelon {

WriteTransaction::WriteTransaction(sqlite3* db) : db_(db) {
    joined_ = sqlite3_get_autocommit(db) == 0;
    begun_ = joined_ || run("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (begun_ && !joined_) executeIgnoringResult(db_, "ROLLBACK");
}

bool WriteTransaction::commit() {
    if (!begun_) return false;
    if (joined_) return true;
    // A failed commit leaves the transaction open: the destructor rolls it back.
    if (!run("COMMIT")) return false;
    // Cleared so the destructor does not roll back what was just committed.
    begun_ = false;
    return true;
}

bool WriteTransaction::run(const char* sql) {
    Statement statement(db_, sql);
    if (statement.execute()) return true;
    busy_ = statement.busy();
    errorText_ = statement.errorText();
    return false;
}

}  // namespace arkelon
