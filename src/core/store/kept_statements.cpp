/*
 * Instances stack per thread through the thread_local innermost pointer, so they must end in the
 * reverse order of their creation. take hands out an idle statement of the same text or prepares a
 * new one and records its text. giveBack resets the statement and files it under that text for the
 * next take.
 */
#include "core/store/kept_statements.h"

#include <sqlite3.h>

#include <string_view>

namespace arkelon {

namespace {

// The innermost KeptStatements of this thread; each one links to the one it hides.
thread_local KeptStatements* innermost = nullptr;

}  // namespace

KeptStatements::KeptStatements(sqlite3* db) : db_(db), outer_(innermost) { innermost = this; }

KeptStatements::~KeptStatements() {
    innermost = outer_;
    for (auto& [sql, statements] : idle_)
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
}

KeptStatements* KeptStatements::of(sqlite3* db) {
    // The walk starts at the innermost instance, so a nested instance on the same connection hides
    // the outer ones.
    for (KeptStatements* kept = innermost; kept; kept = kept->outer_)
        if (kept->db_ == db) return kept;
    return nullptr;
}

sqlite3_stmt* KeptStatements::take(const char* sql) {
    const auto found = idle_.find(std::string_view(sql));
    // An emptied vector stays in the map, so the check on emptiness is needed.
    if (found != idle_.end() && !found->second.empty()) {
        sqlite3_stmt* statement = found->second.back();
        found->second.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    try {
        // The text is recorded so that giveBack can file the statement. If recording fails, the
        // statement is finalized rather than handed out untracked.
        texts_.emplace(statement, sql);
    } catch (...) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void KeptStatements::giveBack(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    try {
        // at throws for a statement this instance did not prepare; such a statement is finalized
        // instead of kept.
        idle_[texts_.at(statement)].push_back(statement);
    } catch (...) {
        texts_.erase(statement);
        sqlite3_finalize(statement);
    }
}

}  // namespace arkelon
