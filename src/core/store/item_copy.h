#pragma once
// Rows copied between two vaults: a source vault's items imported into the open vault, and
// the open vault's items shared into a new vault. Contents travel as stored, never unpacked.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pack/packing.h"
#include "core/store/item_queries.h"

struct sqlite3;

namespace arkelon {

class Connection;

// Opens another vault only for reading, as if it were hostile: no write of any kind, no
// schema upgrade, defensive mode, and no function of its schema is trusted.
bool openVaultForReading(Connection& connection, const std::string& path);

// A source vault's items as the import list shows them: name, description, date, revision,
// in `order` (the main list's sort order).
std::vector<ItemRecord> listSourceItems(sqlite3* source, std::string_view order);

enum class ImportRowResult { Imported, Same, Refused, Failed };

// Asked with a row's content before it is copied; false leaves the row out as Refused.
using ImportRowCheck = std::function<bool(const StoredContent& stored, int64_t regsize)>;

struct ImportedRow {
    ImportRowResult result = ImportRowResult::Failed;
    // The current vault's revision holding the same content, for Same.
    int64_t sameRevision = 0;
    // What the list shows of the imported item: name, description, date, revision, regsize,
    // label, category none.
    ItemRecord record;
};

// Copies revision `revision` of `name` from `source` into `target` with its content,
// description, label, date and revision; category none, file name recomputed. Nothing is
// written when `target` already holds the content under that name, or when `check` refuses it.
ImportedRow importItemRow(sqlite3* source, sqlite3* target, const std::string& name, int64_t revision,
                          const ImportRowCheck& check = {});

enum class SharedRowResult { Shared, Missing, Damaged, NotWritten };

struct SharedRow {
    SharedRowResult result = SharedRowResult::Missing;
    // The category the row had, once it was copied.
    std::string category;
    // Why not: the content's fault (Damaged), SQLite's words (NotWritten).
    std::string why;
};

// Copies the row's thirteen columns as they are, once its content proved sound as verify proves
// it, so that a damaged item is never spread as a sound one.
SharedRow shareItemRow(sqlite3* source, sqlite3* target, const std::string& name, int64_t revision);

// Adds one category row; false when it did not complete.
bool shareCategory(sqlite3* target, const std::string& category);

}  // namespace arkelon
