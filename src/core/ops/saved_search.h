#pragma once
// search.ini: saved search records, one "key:value" line each, a record ending at its
// "Fast:" line. Files written by other installations read back, and ours read there.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ops/search_criteria.h"

namespace arkelon {

// One record's values as the file holds them.
struct SavedSearch {
    std::string dirs, dire;
    std::string fmon, fdat, fyer, tmon, tdat, tyer;
    std::string kcur = "No";
    std::string size, name, filt, fast;
};

inline constexpr std::string_view kUnsavableSearch =
    "This search cannot be saved: a folder or the name text holds a line break,     \n"
    "or an excluded folder holds \";\".     ";

// The record a search appends: without the date filter its date values are empty and it has
// no "Kcur:" line.
SavedSearch savedSearchOf(const SearchCriteria& criteria);
// The record's lines; "Kcur:" only with `withKeep`.
std::string recordText(const SavedSearch& record, bool withKeep);
// Why the criteria cannot be written so that they read back the same; nothing when they can.
std::optional<std::string> unsavableReason(const SearchCriteria& criteria);

// Every record of the file in order; a missing or unreadable file has none. Lines are read
// whole, and every value starts again from its default after each record.
std::vector<SavedSearch> readSavedSearches(const std::string& path);
// Adds the criteria's record at the end; 0 or the errno. The file is replaced whole, so a
// failure leaves it as it was.
int appendSavedSearch(const std::string& path, const SearchCriteria& criteria);
// Writes exactly these records, each with its "Kcur:" line; 0 or the errno.
int rewriteSavedSearches(const std::string& path, const std::vector<SavedSearch>& records);

// The "From" and "To" columns: MM-DD-YYYY when all three values are there, else empty.
std::string fromText(const SavedSearch& record);
std::string toText(const SavedSearch& record);

// A chosen record applied to the criteria. Values that the window could not have written
// are brought into range or, for the file types, ignored.
void applySavedSearch(SearchCriteria& criteria, const SavedSearch& record, const SearchDate& now);

// True for "all extensions" and for three-letter extensions joined by single commas.
bool validFileTypes(std::string_view text);

}  // namespace arkelon
