#pragma once
// Reading a vault back to prove it: SQLite's check of its own pages, then every row.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/pack/packing.h"

namespace arkelon {

// What SQLite found wrong with the file's pages and indexes, one line each; SQLite's own words
// when it could not check at all. Empty for a sound file.
std::vector<std::string> integrityProblems(sqlite3* db);

struct RowKey {
    int64_t rowid = 0;
    std::string name;
    int64_t revision = 0;
    // The stored bytes and the file's length: what reading it back will hold.
    int64_t size = 0;
    int64_t regsize = 0;
};

// Every row, in the order of the file; `why` says what stopped the listing.
std::vector<RowKey> rowKeys(sqlite3* db, std::string& why);

// Hands one row's content and its file length to `use`; false, with SQLite's words, when the
// row cannot be read.
bool readRowContent(sqlite3* db, int64_t rowid, const std::function<void(const StoredContent&, int64_t regsize)>& use,
                    std::string& why);

}  // namespace arkelon
