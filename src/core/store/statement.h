#pragma once
// Every statement of the program goes through this type: prepare the whole text, bind by
// position, step, use only rows with the expected column count, then clear, reset and
// finalize. A statement whose prepare failed does nothing and yields neutral results, so
// callers never run half an operation.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/common/reason.h"

struct sqlite3;
struct sqlite3_stmt;

namespace arkelon {

class KeptStatements;

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when the prepare failed or a bind failed.
    bool ok() const { return stmt_ && bindsOk_; }

    // Binds the next parameter, from 1 on. After a failed bind the rest are ignored.
    Statement& bind(std::string_view text);
    Statement& bind(const char* text) { return bind(std::string_view(text)); }
    Statement& bind(const std::string& text) { return bind(std::string_view(text)); }
    Statement& bind(int64_t value);
    Statement& bind(int value) { return bind(static_cast<int64_t>(value)); }
    // The bytes are not copied: they must stay as they are until the statement has run.
    Statement& bindBlob(std::span<const unsigned char> bytes);

    // Binds the next parameter to a column of `row`'s current row, with its type and value as
    // they are; a copy is taken.
    Statement& bindValue(const Statement& row, int column);

    // One step of a statement that returns no rows; true when it completed.
    bool execute();

    // Advances to the next row that has exactly `columns` columns; false when there is none.
    bool nextRow(int columns);

    // The SQLite result code of the first failure (prepare, bind or step); 0 when none.
    int error() const { return error_; }
    // SQLite's words for that failure; empty when none.
    const std::string& errorText() const { return errorText_; }
    // The failure was another program's lock on the vault.
    bool busy() const;

    std::string text(int column) const;
    int64_t integer(int column) const;
    double real(int column) const;
    std::span<const unsigned char> blob(int column) const;

private:
    void fail(int code);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    // Where the statement goes back when done, when its connection keeps its statements.
    KeptStatements* kept_ = nullptr;
    int error_ = 0;
    std::string errorText_;
    int nextParameter_ = 1;
    bool bindsOk_ = true;
    bool bound_ = false;
    bool done_ = false;
};

// True for SQLite's result codes of a database that another connection holds.
bool isBusyCode(int code);

// "<file> is in use by another program.": the vault named by `vaultPath` stayed locked.
Reason vaultInUseReason(std::string_view vaultPath);
// The same as a message box shows it.
std::string vaultInUseText(std::string_view vaultPath);

// Why a statement on `db` failed, for the user: the in-use message for a lock, otherwise
// SQLite's words.
std::string failureReason(sqlite3* db, bool busy, const std::string& errorText);

// First column of the first row of a one-column query, or `fallback`.
int64_t queryInteger(sqlite3* db, const char* sql, int64_t fallback = 0);

// Prepares and steps a statement once, ignoring its result.
void executeIgnoringResult(sqlite3* db, const char* sql);

}  // namespace arkelon
