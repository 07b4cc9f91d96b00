#pragma once
// The texts of the queries that read no item content. Each is answered from an index alone,
// the metadata index or the primary key's, so listing, counting and planning never walk the
// content's pages; a test checks every one's query plan.
//
// A lookup of one revision writes "+revision": on the primary key's index SQLite expects
// exactly one row and would take it, then read the row behind it, content and all. Without
// the metadata index the lookup still takes the primary key's index by name.
#include <array>
#include <string>
#include <string_view>

namespace arkelon {

enum class FilterColumn { Description, FileName, Label };

// The item list's sort orders: its default, and one column for each list column in order.
inline constexpr std::string_view kDefaultListOrder = "name, revision DESC";
inline constexpr std::array<std::string_view, 5> kListOrderColumns = {"shortname", "keyword", "date", "regsize",
                                                                      "revision"};

namespace metadata_sql {

inline constexpr const char* kCountItems = "select count() from vault";
inline constexpr const char* kCountInCategory = "select count() from vault where category=?";
inline constexpr const char* kCountRevisions = "select count() from vault where name=?";
inline constexpr const char* kStatistics = "select size, regsize from vault";
inline constexpr const char* kItemKeys =
    "select name, keyword, date, revision from vault order by name, date ASC, revision";
inline constexpr const char* kItemDetails =
    "select name, revision, date, regsize, category, keyword, label, checksum, type from vault "
    "order by name, revision";
inline constexpr const char* kStoredNames = "select distinct name from vault order by name";
inline constexpr const char* kStoredNamesWithShortName =
    "select distinct name from vault where shortname=? order by name";
inline constexpr const char* kScanned = "select scanned from vault where name=?";
inline constexpr const char* kChecksumAndCategory =
    "select checksum, category, regsize from vault where name=? and +revision=?";
inline constexpr const char* kCategory = "select category from vault where name=? and +revision=?";
inline constexpr const char* kLabel = "select label from vault where name=? and +revision=?";
inline constexpr const char* kSizes = "select size, regsize from vault where name=? and +revision=?";
inline constexpr const char* kLatestRevision = "select MAX(revision) from vault where name=?";
inline constexpr const char* kChecksums = "select revision, checksum, regsize from vault where name=?";
inline constexpr const char* kLatestChecksum =
    "select revision, checksum, regsize from vault where name=? order by revision desc limit 1";
inline constexpr const char* kShortNameColumnCheck = "select count(shortname) from vault where 0";
inline constexpr const char* kKeys = "select name, revision from vault";
inline constexpr const char* kRowKeys = "select rowid, name, revision, size, regsize from vault";
// What find as you type searches when the window's cache cannot answer, and the tool's find.
inline constexpr const char* kFindable =
    "select name, keyword, revision, category, label from vault order by name, revision DESC";

// "select count() from vault where <column> like ?"
const char* countLike(FilterColumn column);

// The item list's rows: name, description, date, revision, size and, for every item,
// category and label; `order` is one of the sort orders above.
std::string listedItems(std::string_view order);
std::string listedItemsInCategory(std::string_view order);
// Category first when `inCategory`, then the LIKE pattern.
std::string listedItemsLike(FilterColumn column, bool inCategory, std::string_view order);

}  // namespace metadata_sql

}  // namespace arkelon
