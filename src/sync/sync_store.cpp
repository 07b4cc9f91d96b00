/*
 * Runs the vault queries that synchronizing needs through Statement, each bound by name and, for a
 * stored revision, also by revision number. A new revision is stored through insertItemRevision
 * with the synchronized description.
 */
#include "sync/sync_store.h"

#include <unordered_set>

#include "common/path_rules.h"
#include "vault/item_insert.h"
#include "vault/item_key.h"
#include "vault/packing.h"
#include "vault/statement.h"

namespace arkelon {

std::vector<std::string> syncSet(const std::vector<ItemKey>& keys) {
    std::vector<std::string> names;
    // The set holds views into the keys' names, which outlive the loop; insert reports true only
    // the first time a name is seen.
    std::unordered_set<std::string_view> seen;
    seen.reserve(keys.size());
    for (const ItemKey& key : keys)
        if (seen.insert(key.name).second) names.push_back(key.name);
    return names;
}

int64_t latestRevision(sqlite3* db, std::string_view name) {
    Statement query(db, "select MAX(revision) from vault where name=?");
    query.bind(name);
    // MAX(revision) over the name's rows; 0 when the query yields no row.
    return query.nextRow(1) ? query.integer(0) : 0;
}

bool hasSourceFile(sqlite3* db, std::string_view name) {
    Statement query(db, "select scanned from vault where name=?");
    query.bind(name);
    return query.nextRow(1) && asciiLower(query.text(0)) == "no";
}

std::optional<StoredRevision> storedRevision(sqlite3* db, std::string_view name, int64_t revision) {
    Statement query(db, "select checksum, category from vault where name=? and revision=?");
    query.bind(name).bind(revision);
    // No row for that exact revision gives nullopt, and compareItems then compares nothing for the
    // name.
    if (!query.nextRow(2)) return std::nullopt;
    return StoredRevision{query.text(0), query.text(1)};
}

bool insertSyncedRevision(sqlite3* db, std::string_view name, int64_t revision, std::string_view category,
                          std::string_view date, const PackedFile& packed) {
    return insertItemRevision(db, name, revision, kSyncedDescription, date, category, packed);
}

}  // namespace arkelon
