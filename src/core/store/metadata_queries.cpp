/*
 * Builds the item list's query texts from the shared column prefix. `order` is pasted in as
 * written, so it must be one of the fixed sort orders. For example, listedItemsLike(Label, true,
 * "name, revision DESC") gives "select name, keyword, date, revision, regsize from vault where
 * category=? and label like ? order by name, revision DESC".
 */
#include "core/store/metadata_queries.h"

namespace arkelon::metadata_sql {

namespace {

constexpr std::string_view kListedColumns = "select name, keyword, date, revision, regsize";

const char* likeCondition(FilterColumn column) {
    switch (column) {
        case FilterColumn::FileName: return "name like ?";
        case FilterColumn::Label: return "label like ?";
        // Description, like any value outside the listed cases, falls through to the keyword
        // column.
        case FilterColumn::Description: break;
    }
    return "keyword like ?";
}

}  // namespace

const char* countLike(FilterColumn column) {
    switch (column) {
        case FilterColumn::FileName: return "select count() from vault where name like ?";
        case FilterColumn::Label: return "select count() from vault where label like ?";
        case FilterColumn::Description: break;
    }
    return "select count() from vault where keyword like ?";
}

std::string listedItems(std::string_view order) {
    return std::string(kListedColumns) + ", category, label from vault order by " + std::string(order);
}

std::string listedItemsInCategory(std::string_view order) {
    return std::string(kListedColumns) + " from vault where category=? order by " + std::string(order);
}

std::string listedItemsLike(FilterColumn column, bool inCategory, std::string_view order) {
    // With a category, it binds before the pattern.
    return std::string(kListedColumns) + " from vault where " + (inCategory ? "category=? and " : "") +
           likeCondition(column) + " order by " + std::string(order);
}

}  // namespace arkelon::metadata_sql
