#pragma once
// The vault's category table.
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/prompts.h"

struct sqlite3;

namespace arkelon {

// Every stored category, in ascending order.
std::vector<std::string> readCategories(sqlite3* db);

// True when the row was deleted.
bool deleteCategory(sqlite3* db, std::string_view name);

// The chooser's changes, made on `db` as the user asks.
class VaultCategoryEdits final : public CategoryEdits {
public:
    explicit VaultCategoryEdits(sqlite3* db) : db_(db) {}
    bool contains(std::string_view name) override;
    bool add(std::string_view name) override;
    bool inUse(std::string_view name) override;
    bool remove(std::string_view name) override;

private:
    sqlite3* db_;
};

}  // namespace arkelon
