#pragma once
// A connection that writes row after row prepares the same few statements for each row, and
// preparing costs as much as running them. While a KeptStatements lives, the statements its
// thread makes on its connection are kept prepared when done and handed out again for the same
// text; they are finalized when it ends. Other threads and connections are not affected.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace arkelon {

class KeptStatements {
public:
    explicit KeptStatements(sqlite3* db);
    ~KeptStatements();
    KeptStatements(const KeptStatements&) = delete;
    KeptStatements& operator=(const KeptStatements&) = delete;

    // The kept statements of `db` on this thread, if any.
    static KeptStatements* of(sqlite3* db);

    // A prepared statement of `sql` that is not in use, or null.
    sqlite3_stmt* take(const char* sql);
    // Back for another use; reset, with its bindings cleared.
    void giveBack(sqlite3_stmt* statement);

private:
    sqlite3* db_;
    KeptStatements* outer_;
    // Keyed by the text asked for, which may go on past the one statement SQLite keeps.
    std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>> idle_;
    std::unordered_map<sqlite3_stmt*, std::string> texts_;
};

}  // namespace arkelon
