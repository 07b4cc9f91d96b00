/*
 * Helpers for synchronize: reducing item keys to distinct names, storing an already-packed file as
 * a synchronized revision, and turning that store's result into one log line. The three are
 * independent, and callers use them in that order.
 */
#include "core/ops/sync_store.h"

#include <unordered_set>

#include "core/ops/sync_log.h"
#include "core/pack/packing.h"
#include "core/store/item_insert.h"
#include "core/store/item_key.h"

namespace arkelon {

std::vector<std::string> syncSet(const std::vector<ItemKey>& keys) {
    std::vector<std::string> names;
    // The views point into `keys`, which outlives this set. Example: names a, b, a give a, b.
    std::unordered_set<std::string_view> seen;
    seen.reserve(keys.size());
    for (const ItemKey& key : keys)
        if (seen.insert(key.name).second) names.push_back(key.name);
    return names;
}

StoreFileResult storeSyncedFile(sqlite3* db, const FileToStore& file, std::string_view category, SameAs sameAs) {
    // The file is packed already, so no filters are needed. It is static because StoreFileOptions
    // holds the list by reference and must not outlive it.
    static const std::vector<std::string> kPackedAlready;
    StoreFileOptions options{std::string(kSyncedDescription), std::string(category), kPackedAlready};
    options.sameAs = sameAs;
    return storeReadFile(db, file, options);
}

std::string storedLine(const StoreFileResult& result, std::string_view name) {
    switch (result.status) {
        case StoreStatus::Stored: return addedLine(result.revision, name);
        // An empty line means nothing is logged for content that was already stored.
        case StoreStatus::Unchanged: return {};
        case StoreStatus::NoRevisionLeft: return noRevisionLeftLine(name);
        case StoreStatus::Refused:
        case StoreStatus::Failed: break;
    }
    // Refused and Failed give the same vault update line, with the reason's detail in parentheses.
    return vaultUpdateErrorLine(name, result.reason.detail);
}

}  // namespace arkelon
