#include "core/ops/item_write.h"

#include "core/store/item_key.h"
#include "core/store/item_queries.h"

namespace arkelon {

ItemWrite writeItemToFile(sqlite3* db, const ItemKey& key, const std::string& targetPath, Progress& progress,
                          MissingFolders folders) {
    ItemWrite written{false, "Error: The item is not in the vault"};
    readStoredContent(db, key, [&](const StoredContent& stored) {
        written = writeContentToFile(stored, key.name, targetPath, progress, folders);
    });
    return written;
}

}  // namespace arkelon
