#include "core/ops/sync_store.h"

#include <unordered_set>

#include "core/ops/sync_log.h"
#include "core/pack/packing.h"
#include "core/store/item_insert.h"
#include "core/store/item_key.h"

namespace arkelon {

std::vector<std::string> syncSet(const std::vector<ItemKey>& keys) {
    std::vector<std::string> names;
    std::unordered_set<std::string_view> seen;
    seen.reserve(keys.size());
    for (const ItemKey& key : keys)
        if (seen.insert(key.name).second) names.push_back(key.name);
    return names;
}

StoreOutcome storeSyncedRevision(sqlite3* db, std::string_view name, std::string_view category,
                                 std::string_view date, const PackedFile& packed, SameAs sameAs) {
    return storeNextRevision(db, name, kSyncedDescription, date, category, packed, sameAs);
}

std::string storedLine(const StoreOutcome& outcome, std::string_view name) {
    switch (outcome.result) {
        case StoreResult::Stored: return addedLine(outcome.revision, name);
        case StoreResult::Same: return {};
        case StoreResult::NoRevisionLeft: return noRevisionLeftLine(name);
        case StoreResult::Failed: break;
    }
    return vaultUpdateErrorLine(name, outcome.reason);
}

}  // namespace arkelon
