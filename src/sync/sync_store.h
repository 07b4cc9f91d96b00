#pragma once
// The vault statements of synchronizing: what is stored for a name, and the new revision.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vault/item_insert.h"
#include "vault/revision.h"

struct sqlite3;

namespace arkelon {

struct ItemKey;
struct PackedFile;

inline constexpr std::string_view kSyncedDescription = "Arkelon Synchronized";

// The names to visit: each once, in the order of first appearance.
std::vector<std::string> syncSet(const std::vector<ItemKey>& keys);

// True when the name came from a source file: the first "scanned" value the vault returns
// for it is "no" in any case. Scanner and clipboard captures have no file to compare.
bool hasSourceFile(sqlite3* db, std::string_view name);

struct StoredRevision {
    std::string checksum;
    std::string category;
};
std::optional<StoredRevision> storedRevision(sqlite3* db, std::string_view name, int64_t revision);

// Adds `packed` as the next revision of `name`, described as synchronized, with the given
// category and the file's modification date text, unless `sameAs` finds it stored already.
StoreOutcome storeSyncedRevision(sqlite3* db, std::string_view name, std::string_view category,
                                 std::string_view date, const PackedFile& packed, SameAs sameAs);

// The result line of storing one synchronized revision; "" when the content was stored already.
std::string storedLine(const StoreOutcome& outcome, std::string_view name);

}  // namespace arkelon
