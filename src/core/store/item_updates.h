#pragma once
// The statements that change or remove one stored revision without touching its content.
#include <cstdint>
#include <string>

struct sqlite3;

namespace arkelon {

struct ItemKey;

enum class ItemField { Category, Description, Label };

// The statement's text as the multiple edit sends it, or as the single edit does.
enum class UpdateForm { Single, Multiple };

// True when the statement completed.
bool updateItemField(sqlite3* db, ItemField field, const std::string& value, const ItemKey& key,
                     UpdateForm form = UpdateForm::Single);

// Moves this revision alone to `newName`; refused when `newName` already has that revision.
bool moveItemLocation(sqlite3* db, const ItemKey& key, const std::string& newName);

// Removes the revision; true when the statement completed.
bool deleteItemRevision(sqlite3* db, const ItemKey& key);

// The revision's category or label as stored; empty when it cannot be read.
std::string readItemCategory(sqlite3* db, const ItemKey& key);
std::string readItemLabel(sqlite3* db, const ItemKey& key);

struct ItemSizes {
    int64_t size = 0;
    int64_t regsize = 0;
};
ItemSizes readItemSizes(sqlite3* db, const ItemKey& key);

}  // namespace arkelon
