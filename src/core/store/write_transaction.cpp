#include "core/store/write_transaction.h"

#include "core/store/statement.h"

namespace arkelon {

WriteTransaction::WriteTransaction(sqlite3* db) : db_(db) { begun_ = run("BEGIN IMMEDIATE"); }

WriteTransaction::~WriteTransaction() {
    if (begun_) executeIgnoringResult(db_, "ROLLBACK");
}

bool WriteTransaction::commit() {
    if (!begun_) return false;
    // A failed commit leaves the transaction open: the destructor rolls it back.
    if (!run("COMMIT")) return false;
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
