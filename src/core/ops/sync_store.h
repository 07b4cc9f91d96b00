#pragma once
// Storing what synchronizing found: the names to visit, the new revision and its result line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/item_insert.h"
#include "core/store/item_queries.h"
#include "core/store/revisions.h"

struct sqlite3;

namespace arkelon {

struct ItemKey;
struct PackedFile;

inline constexpr std::string_view kSyncedDescription = "Arkelon Synchronized";

// The names to visit: each once, in the order of first appearance.
std::vector<std::string> syncSet(const std::vector<ItemKey>& keys);

// Adds `packed` as the next revision of `name`, described as synchronized, with the given
// category and the file's modification date text, unless `sameAs` finds it stored already.
StoreOutcome storeSyncedRevision(sqlite3* db, std::string_view name, std::string_view category,
                                 std::string_view date, const PackedFile& packed, SameAs sameAs);

// The result line of storing one synchronized revision; "" when the content was stored already.
std::string storedLine(const StoreOutcome& outcome, std::string_view name);

}  // namespace arkelon
