#pragma once
// Builds vault files for tests.
#include <sqlite3.h>

#include <string>

namespace arkelon::test {

struct FixtureItem {
    std::string name;
    int revision = 0;
    std::string content = "x";
    long long regsize = 1;
    std::string category = "NONE";
    std::string keyword = "";
    std::string label = "NONE";
};

// A fresh vault: a byte copy of the program's template.
void writeEmptyVault(const std::string& path);

// A vault as made before the shortname column existed.
void writeOldSchemaVault(const std::string& path);

// Inserts rows directly, with or without the shortname column.
void insertItems(const std::string& path, std::initializer_list<FixtureItem> items, bool withShortName = true);

// Adds rows to the categories table.
void insertCategories(const std::string& path, std::initializer_list<std::string> names);

// Runs one query for a single text result.
std::string queryText(const std::string& path, const std::string& sql);

}  // namespace arkelon::test
