/*
 * Counts and statistics read from the vault table through single-use Statements. Each count comes
 * back as 0 on any failure. The statistics sum every row's packed and on-disk sizes into four
 * display lines.
 */
#include "core/store/vault_queries.h"

#include <cstdio>

#include "core/common/size_text.h"
#include "core/store/connection.h"
#include "core/store/metadata_queries.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

int countWithText(sqlite3* db, const char* sql, std::string_view value) {
    Statement count(db, sql);
    count.bind(value);
    // A failed query and a count of zero both give 0.
    return count.nextRow(1) ? static_cast<int>(count.integer(0)) : 0;
}

}  // namespace

int countItems(sqlite3* db) { return static_cast<int>(queryInteger(db, metadata_sql::kCountItems)); }

int countItemsOfCategory(sqlite3* db, std::string_view category) {
    return countWithText(db, metadata_sql::kCountInCategory, category);
}

int countItemsLike(sqlite3* db, FilterColumn column, std::string_view pattern) {
    return countWithText(db, metadata_sql::countLike(column), pattern);
}

int countRevisions(sqlite3* db, std::string_view name) {
    return countWithText(db, metadata_sql::kCountRevisions, name);
}

std::optional<std::array<std::string, 4>> vaultStatistics(sqlite3* db) {
    Statement rows(db, metadata_sql::kStatistics);
    long long count = 0;
    double packed = 0;
    double onDisk = 0;
    while (rows.nextRow(2)) {
        ++count;
        packed += rows.real(0);
        onDisk += rows.real(1);
    }
    // A zero sum on either side, as in an empty vault, gives no statistics and keeps the division
    // below from dividing by zero.
    if (packed == 0 || onDisk == 0) return std::nullopt;
    const double percent = packed / onDisk * 100.0;
    // The ratio is the share saved by packing: 300 packed out of 1000 on disk is 30%, which gives
    // 70.00. Packing that grows the content gives 0.
    const double ratio = percent >= 100.0 ? 0.0 : 100.0 - percent;
    char ratioText[32];
    std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
    return std::array<std::string, 4>{
        "Total vault items: " + std::to_string(count) + (count == 1 ? " file." : " files."),
        "Combined vault items' size on disk: " + sizeText(onDisk) + ".",
        "Combined vault items' size in your vault: " + sizeText(packed) + ".",
        std::string("Vault's packed ratio: ") + ratioText + "%.",
    };
}

std::vector<ItemKey> listItemKeys(const std::string& vaultPath) {
    Connection connection;
    // A file that does not open gives an empty list, the same as a vault with no items.
    if (!connection.open(vaultPath)) return {};
    return listItemKeys(connection);
}

std::vector<ItemKey> listItemKeys(const Connection& connection) {
    std::vector<ItemKey> keys;
    Statement rows(connection.get(), metadata_sql::kItemKeys);
    while (rows.nextRow(4)) keys.push_back(ItemKey{rows.text(0), rows.integer(3)});
    return keys;
}

}  // namespace arkelon
