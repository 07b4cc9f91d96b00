/*
 * Reads and edits the vault's categories table through prepared statements. readCategories and
 * deleteCategory work on any connection, while VaultCategoryEdits applies the chooser's changes to
 * the connection it was built with. Its remove goes through deleteCategory and then compacts, and
 * inUse asks the item queries how many items carry the name.
 */
#include "core/store/category_store.h"

#include "core/store/statement.h"
#include "core/store/vault_queries.h"

namespace arkelon {

std::vector<std::string> readCategories(sqlite3* db) {
    std::vector<std::string> categories;
    Statement rows(db, "select category from categories order by category ASC");
    while (rows.nextRow(1)) categories.push_back(rows.text(0));
    return categories;
}

bool deleteCategory(sqlite3* db, std::string_view name) {
    Statement erase(db, "delete from categories where category=?");
    return erase.bind(name).execute();
}

bool VaultCategoryEdits::contains(std::string_view name) {
    Statement exists(db_, "select count() from categories where category=?");
    exists.bind(name);
    // Gives false both when the count query yields no row and when the count is zero.
    return exists.nextRow(1) && exists.integer(0) > 0;
}

bool VaultCategoryEdits::add(std::string_view name) {
    Statement insert(db_, "insert into categories VALUES (?)");
    return insert.bind(name).execute();
}

bool VaultCategoryEdits::inUse(std::string_view name) { return countItemsOfCategory(db_, name) > 0; }

bool VaultCategoryEdits::remove(std::string_view name) {
    if (!deleteCategory(db_, name)) return false;
    executeIgnoringResult(db_, "vacuum categories");
    return true;
}

}  // namespace arkelon
