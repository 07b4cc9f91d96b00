/*
 * Runs the read queries behind the item list, search and detail views, turning rows into
 * ItemRecord values or plain strings. The SQL comes from metadata_sql. Each reader passes nextRow
 * the column count it expects, and that count must match the query's select list. The forEach
 * functions reuse one ItemRecord and hand it to the callback once per row; the others collect
 * whole vectors.
 */
#include "core/store/item_queries.h"

#include "core/common/path_rules.h"
#include "core/store/metadata_queries.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

std::vector<ItemRecord> listedRows(Statement& query) {
    std::vector<ItemRecord> rows;
    // The five columns are name, description, date, revision and regsize. Category and label stay
    // empty.
    while (query.nextRow(5)) {
        ItemRecord row;
        row.name = query.text(0);
        row.description = query.text(1);
        row.date = query.text(2);
        row.revision = query.integer(3);
        row.regsize = query.integer(4);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> firstColumn(Statement& query) {
    std::vector<std::string> values;
    while (query.nextRow(1)) values.push_back(query.text(0));
    return values;
}

}  // namespace

void forEachListedItem(sqlite3* db, std::string_view order, const std::function<void(const ItemRecord&)>& each) {
    const std::string sql = metadata_sql::listedItems(order);
    Statement query(db, sql.c_str());
    // One record is reused for every row, and each row overwrites all its fields. A callback that
    // keeps the record must copy it.
    ItemRecord row;
    while (query.nextRow(7)) {
        row.name = query.text(0);
        row.description = query.text(1);
        row.date = query.text(2);
        row.revision = query.integer(3);
        row.regsize = query.integer(4);
        row.category = query.text(5);
        row.label = query.text(6);
        each(row);
    }
}

std::vector<ItemRecord> listedItemsOfCategory(sqlite3* db, std::string_view category, std::string_view order) {
    const std::string sql = metadata_sql::listedItemsInCategory(order);
    Statement query(db, sql.c_str());
    query.bind(category);
    return listedRows(query);
}

std::vector<ItemRecord> listedItemsLike(sqlite3* db, FilterColumn column, std::string_view pattern,
                                        const std::optional<std::string>& category, std::string_view order) {
    // When a category is given, its placeholder is bound before the pattern.
    const std::string sql = metadata_sql::listedItemsLike(column, category.has_value(), order);
    Statement query(db, sql.c_str());
    if (category) query.bind(*category);
    query.bind(pattern);
    return listedRows(query);
}

void forEachFindableItem(sqlite3* db, const std::function<void(const ItemRecord&)>& each) {
    Statement query(db, metadata_sql::kFindable);
    ItemRecord row;
    // Findable rows carry no date or regsize, so those fields keep their defaults.
    while (query.nextRow(5)) {
        row.name = query.text(0);
        row.description = query.text(1);
        row.revision = query.integer(2);
        row.category = query.text(3);
        row.label = query.text(4);
        each(row);
    }
}

std::vector<ItemRecord> readItemDetails(sqlite3* db) {
    Statement rows(db, metadata_sql::kItemDetails);
    std::vector<ItemRecord> items;
    while (rows.nextRow(9))
        items.push_back({rows.text(0), rows.integer(1), rows.text(2), rows.integer(3), rows.text(4), rows.text(5),
                         rows.text(6), rows.text(7), rows.text(8)});
    return items;
}

std::vector<std::string> storedNames(sqlite3* db) {
    Statement rows(db, metadata_sql::kStoredNames);
    return firstColumn(rows);
}

std::vector<std::string> storedNamesWithShortName(sqlite3* db, std::string_view shortName) {
    Statement rows(db, metadata_sql::kStoredNamesWithShortName);
    rows.bind(shortName);
    return firstColumn(rows);
}

bool hasSourceFile(sqlite3* db, std::string_view name) {
    Statement query(db, metadata_sql::kScanned);
    query.bind(name);
    // An item counts as having a source file only when its scanned column reads no in any letter
    // case. A missing row gives false.
    return query.nextRow(1) && asciiLower(query.text(0)) == "no";
}

std::optional<StoredRevision> storedRevision(sqlite3* db, std::string_view name, int64_t revision) {
    Statement query(db, metadata_sql::kChecksumAndCategory);
    query.bind(name).bind(revision);
    if (!query.nextRow(3)) return std::nullopt;
    return StoredRevision{query.text(0), query.text(1), query.integer(2)};
}

bool readStoredContent(sqlite3* db, const ItemKey& key, const std::function<void(const StoredContent&)>& use) {
    Statement select(db, "select content, size, type, checksum from vault where name=? and revision=?");
    select.bind(key.name).bind(key.revision);
    // use runs only when the row exists, and the result tells the caller whether it ran.
    if (!select.nextRow(4)) return false;
    use(StoredContent{select.blob(0), select.integer(1), select.text(2), select.text(3)});
    return true;
}

}  // namespace arkelon
