#pragma once
// The rows the two reports are written from, as the vault stores them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace arkelon {

struct DetailRow {
    std::string name;
    std::string description;
    std::string date;
    int64_t revision = 0;
    std::string category;
    std::string label;
    int64_t regsize = 0;
};

struct LogRow {
    std::string date;
    std::string computer;
    std::string user;
    std::string vault;
    std::string action;
};

// Every item in `order`, one of the item list's sort orders (metadata_queries.h).
std::vector<DetailRow> readDetailRows(sqlite3* db, std::string_view order);
// Every change-log row, oldest first.
std::vector<LogRow> readLogRows(sqlite3* db);

}  // namespace arkelon
