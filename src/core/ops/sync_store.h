#pragma once
// Storing what synchronizing found: the names to visit, the new revision and its result line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ops/store_file.h"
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

// Stores `file` as the next revision of its item, described as synchronized, under `category`,
// unless `sameAs` finds its content stored already.
StoreFileResult storeSyncedFile(sqlite3* db, const FileToStore& file, std::string_view category, SameAs sameAs);

// The result line of storing one synchronized revision; "" when the content was stored already.
std::string storedLine(const StoreFileResult& result, std::string_view name);

}  // namespace arkelon
