#pragma once
// Counts and statistics over the vault table.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/item_key.h"
#include "core/store/metadata_queries.h"

struct sqlite3;

namespace arkelon {

class Connection;

int countItems(sqlite3* db);
int countItemsOfCategory(sqlite3* db, std::string_view category);
// `pattern` is a LIKE pattern.
int countItemsLike(sqlite3* db, FilterColumn column, std::string_view pattern);
int countRevisions(sqlite3* db, std::string_view name);

// The four lines of the vault details window; empty for a vault with nothing in it.
std::optional<std::array<std::string, 4>> vaultStatistics(sqlite3* db);

// Every item of a vault, in name, date and revision order, read on a connection of its own.
// Empty when the file is no vault.
std::vector<ItemKey> listItemKeys(const std::string& vaultPath);
// The same on an open connection; check connection.heldElsewhere() for a list cut short.
std::vector<ItemKey> listItemKeys(const Connection& connection);

}  // namespace arkelon
