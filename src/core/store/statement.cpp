/*
 * Wraps one SQLite prepared statement from prepare to finalize or hand-back. Binds fill parameters
 * left to right through nextParameter_. The first failure of a prepare, bind or step is kept by
 * fail, and ok() then turns later binds and steps into no-ops. Free helpers build the user's
 * failure text and run one-shot queries.
 */
#include "core/store/statement.h"

#include <sqlite3.h>

#include "core/common/path_rules.h"
#include "core/ports/reason_text.h"
#include "core/store/kept_statements.h"

namespace arkelon {

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    // A null connection is recorded as SQLITE_MISUSE with an empty errorText and no statement, so
    // ok() is false.
    if (!db) {
        error_ = SQLITE_MISUSE;
        return;
    }
    kept_ = KeptStatements::of(db);
    if (kept_) {
        stmt_ = kept_->take(sql);
        if (stmt_) return;
        // Preparing again gives the reason the kept statements could not.
        kept_ = nullptr;
    }
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    if (!stmt_) return;
    // A statement taken from the kept statements is handed back rather than finalized.
    if (kept_) {
        kept_->giveBack(stmt_);
        return;
    }
    if (bound_) sqlite3_clear_bindings(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(std::string_view text) {
    if (ok()) {
        bound_ = true;
        // SQLITE_TRANSIENT makes SQLite copy the text, so `text` may end as soon as bind returns.
        const int rc = sqlite3_bind_text64(stmt_, nextParameter_++, text.data(), text.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
        bindsOk_ = rc == SQLITE_OK;
        if (!bindsOk_) fail(rc);
    }
    return *this;
}

Statement& Statement::bind(int64_t value) {
    if (ok()) {
        bound_ = true;
        const int rc = sqlite3_bind_int64(stmt_, nextParameter_++, value);
        bindsOk_ = rc == SQLITE_OK;
        if (!bindsOk_) fail(rc);
    }
    return *this;
}

Statement& Statement::bindValue(const Statement& row, int column) {
    if (ok() && row.stmt_) {
        bound_ = true;
        const int rc = sqlite3_bind_value(stmt_, nextParameter_++, sqlite3_column_value(row.stmt_, column));
        bindsOk_ = rc == SQLITE_OK;
        if (!bindsOk_) fail(rc);
    }
    return *this;
}

Statement& Statement::bindBlob(std::span<const unsigned char> bytes) {
    if (ok()) {
        bound_ = true;
        // A zero-length blob still has to be a blob, not NULL.
        static const unsigned char empty = 0;
        const int rc = sqlite3_bind_blob64(stmt_, nextParameter_++, bytes.empty() ? &empty : bytes.data(),
                                           bytes.size(), SQLITE_STATIC);
        bindsOk_ = rc == SQLITE_OK;
        if (!bindsOk_) fail(rc);
    }
    return *this;
}

bool Statement::execute() {
    // done_ makes a second call return false without stepping again; a statement that returns rows
    // counts as completed after its first row.
    if (!ok() || done_) return false;
    done_ = true;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    fail(rc);
    return false;
}

bool Statement::nextRow(int columns) {
    if (!ok() || done_) return false;
    for (;;) {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW) {
            done_ = true;
            if (rc != SQLITE_DONE) fail(rc);
            return false;
        }
        // Rows with another column count are skipped, not returned, so a query giving 4 columns
        // never passes nextRow(5).
        if (sqlite3_column_count(stmt_) == columns) return true;
    }
}

void Statement::fail(int code) {
    // Only the first failure is kept, so later codes cannot overwrite its cause.
    if (error_ != 0) return;
    error_ = code;
    // Without a connection, only the code's generic text is available.
    errorText_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
}

bool Statement::busy() const { return isBusyCode(error_); }

bool isBusyCode(int code) {
    // Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT (517) &
    // 0xff is 5, which is SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    // A NULL column gives null bytes and so an empty string; the size is read after the text, so
    // it counts the text as converted.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::span<const unsigned char> Statement::blob(int column) const {
    const void* bytes = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return bytes ? std::span(static_cast<const unsigned char*>(bytes), static_cast<size_t>(size))
                 : std::span<const unsigned char>();
}

Reason vaultInUseReason(std::string_view vaultPath) {
    return {std::string(fileNamePart(vaultPath)) + " is in use by another program.", {}};
}

std::string vaultInUseText(std::string_view vaultPath) { return paddedText(vaultInUseReason(vaultPath)); }

std::string failureReason(sqlite3* db, bool busy, const std::string& errorText) {
    if (!busy) return errorText;
    // A null connection, or one with no main file name, falls back to naming "The vault".
    const char* path = db ? sqlite3_db_filename(db, "main") : nullptr;
    return vaultInUseText(path ? path : "The vault");
}

int64_t queryInteger(sqlite3* db, const char* sql, int64_t fallback) {
    Statement statement(db, sql);
    // A failure and a missing row both yield `fallback`.
    return statement.nextRow(1) ? statement.integer(0) : fallback;
}

void executeIgnoringResult(sqlite3* db, const char* sql) { Statement(db, sql).execute(); }

}  // namespace arkelon
