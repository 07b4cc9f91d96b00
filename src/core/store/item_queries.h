#pragma once
// The rows and texts read from the vault table for listing, finding and restoring items.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pack/packing.h"
#include "core/store/vault_queries.h"

struct sqlite3;

namespace arkelon {

// One stored revision's texts; each query fills the columns it reads and leaves the rest empty.
struct ItemRecord {
    std::string name;
    int64_t revision = 0;
    std::string date;
    int64_t regsize = 0;
    std::string category;
    std::string description;
    std::string label;
    std::string checksum;
    std::string type;
};

// `order` is the list's sort order, as in "name, revision DESC".
// Every item with its category and label, handed over one by one as the rows come.
void forEachListedItem(sqlite3* db, std::string_view order, const std::function<void(const ItemRecord&)>& each);
// The items filed under `category`, without category and label.
std::vector<ItemRecord> listedItemsOfCategory(sqlite3* db, std::string_view category, std::string_view order);
// The items whose column matches the LIKE `pattern`, within `category` when one is given,
// without category and label.
std::vector<ItemRecord> listedItemsLike(sqlite3* db, FilterColumn column, std::string_view pattern,
                                        const std::optional<std::string>& category, std::string_view order);

// Every revision's name, description, revision, category and label, newest revision of a
// name first; the content is never read.
void forEachFindableItem(sqlite3* db, const std::function<void(const ItemRecord&)>& each);

// Every revision with all its texts, in name and revision order.
std::vector<ItemRecord> readItemDetails(sqlite3* db);

// Every stored name once, in name order.
std::vector<std::string> storedNames(sqlite3* db);
// The stored names whose file name column is `shortName`, each once, in name order.
std::vector<std::string> storedNamesWithShortName(sqlite3* db, std::string_view shortName);

// True when the name came from a source file: the first "scanned" value the vault returns
// for it is "no" in any case. Scanner and clipboard captures have no file to go back to.
bool hasSourceFile(sqlite3* db, std::string_view name);

struct StoredRevision {
    std::string checksum;
    std::string category;
    int64_t regsize = 0;
};
std::optional<StoredRevision> storedRevision(sqlite3* db, std::string_view name, int64_t revision);

// Hands the revision's stored content to `use` while its row is read; false when the vault
// does not hold that revision.
bool readStoredContent(sqlite3* db, const ItemKey& key, const std::function<void(const StoredContent&)>& use);

}  // namespace arkelon
