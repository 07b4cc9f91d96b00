/*
 * Writes one stored revision to a file. writeItemToFile hands the stored content to
 * writeContentToFile. writeItemToSource first checks that the revision's name is a usable path
 * here and clears stale temporaries beside it.
 */
#include "core/ops/item_write.h"

#include "core/store/item_key.h"
#include "core/store/item_queries.h"

namespace arkelon {

ItemWrite writeItemToFile(sqlite3* db, const ItemKey& key, const std::string& targetPath, Progress& progress,
                          MissingFolders folders, FileAccess access) {
    // This result stands when readStoredContent never calls back, meaning the revision was not
    // found.
    ItemWrite written{false, "Error: The item is not in the vault"};
    readStoredContent(db, key, [&](const StoredContent& stored) {
        written = writeContentToFile(stored, key.name, targetPath, progress, folders, access);
    });
    return written;
}

// Only names that start with '/' count; "C:\x" and relative names are refused.
bool namesAPathHere(std::string_view name) { return !name.empty() && name.front() == '/'; }

ItemWrite writeItemToSource(sqlite3* db, const ItemKey& key, Progress& progress, StaleTemporaries* leftovers) {
    if (!namesAPathHere(key.name)) return {false, std::string(kNotAPathHere)};
    StaleTemporaries here;
    (leftovers ? *leftovers : here).removeFor(key.name);
    return writeItemToFile(db, key, key.name, progress, MissingFolders::Create);
}

}  // namespace arkelon
