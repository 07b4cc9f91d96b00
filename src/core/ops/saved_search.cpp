/*
 * Converts search criteria to and from the text records of a saved-search file. savedSearchOf and
 * recordText turn criteria into key:value lines, and readSavedSearches splits a file into
 * SavedSearch records. applySavedSearch puts a chosen record back into the criteria, clamping
 * values into range. Writes replace the whole file through writeFileOut, so appending reads the
 * old text first and adds the new record after it.
 */
#include "core/ops/saved_search.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"
#include "core/settings/settings_file.h"

namespace arkelon {

namespace {

// Pads to two digits: 7 gives "07", and 12 stays "12".
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// A one-character month or day reads with a "0" in front, as the list shows it.
std::string padded(std::string value) { return value.size() == 1 ? "0" + value : value; }

std::string dateText(const std::string& month, const std::string& day, const std::string& year) {
    // A date is shown only when month, day and year are all present; otherwise the column is
    // empty.
    if (month.empty() || day.empty() || year.empty()) return {};
    return month + "-" + day + "-" + year;
}

bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

int writeText(const std::string& path, const std::string& text) {
    return writeFileOut(path, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

// Months, days and years as the lists offer them.
int inRange(const std::string& text, int low, int high) { return std::clamp(readNumber(text), low, high); }

}  // namespace

SavedSearch savedSearchOf(const SearchCriteria& criteria) {
    SavedSearch record;
    record.dirs = criteria.startFolder;
    // Each excluded folder is followed by ";", so {"a", "b"} is stored as "a;b;", which
    // applySavedSearch splits again.
    for (const std::string& folder : criteria.excludedFolders) record.dire += folder + ";";
    if (criteria.dateFilter) {
        record.fmon = twoDigits(criteria.from.month);
        record.fdat = twoDigits(criteria.from.day);
        record.fyer = std::to_string(criteria.from.year);
        record.tmon = twoDigits(criteria.to.month);
        record.tdat = twoDigits(criteria.to.day);
        record.tyer = std::to_string(criteria.to.year);
        record.kcur = criteria.keepCurrent ? "Yes" : "No";
    }
    if (criteria.sizeFilter)
        record.size = std::string(sizeModeText(criteria.sizeMode)) + " " + std::to_string(criteria.sizeKb);
    if (criteria.nameFilter) record.name = criteria.nameText;
    record.filt = criteria.fileTypes;
    record.fast = criteria.fast ? "Fast" : "Normal";
    return record;
}

std::string recordText(const SavedSearch& record, bool withKeep) {
    std::string text = "Dirs:" + record.dirs + "\nDire:" + record.dire + "\nFmon:" + record.fmon + "\nFdat:" +
                       record.fdat + "\nFyer:" + record.fyer + "\nTmon:" + record.tmon + "\nTdat:" + record.tdat +
                       "\nTyer:" + record.tyer + "\n";
    if (withKeep) text += "Kcur:" + record.kcur + "\n";
    text += "Size:" + record.size + "\nName:" + record.name + "\nFilt:" + record.filt + "\nFast:" + record.fast + "\n";
    return text;
}

std::optional<std::string> unsavableReason(const SearchCriteria& criteria) {
    bool unsavable = holdsLineBreak(criteria.startFolder) || holdsLineBreak(criteria.nameText) ||
                     holdsLineBreak(criteria.fileTypes);
    // A ";" inside an excluded folder would split it in two on reading, and a line break would end
    // a value's line early.
    for (const std::string& folder : criteria.excludedFolders)
        unsavable = unsavable || holdsLineBreak(folder) || folder.find(';') != std::string::npos;
    if (!unsavable) return std::nullopt;
    return std::string(kUnsavableSearch);
}

std::vector<SavedSearch> readSavedSearches(const std::string& path) {
    std::vector<SavedSearch> records;
    const auto file = SettingsFile::read(path, kWholeLines);
    if (!file) return records;
    SavedSearch record;
    const std::array<std::pair<std::string_view, std::string SavedSearch::*>, 13> keys{{
        {"Dirs:", &SavedSearch::dirs}, {"Dire:", &SavedSearch::dire}, {"Fmon:", &SavedSearch::fmon},
        {"Fdat:", &SavedSearch::fdat}, {"Fyer:", &SavedSearch::fyer}, {"Tmon:", &SavedSearch::tmon},
        {"Tdat:", &SavedSearch::tdat}, {"Tyer:", &SavedSearch::tyer}, {"Kcur:", &SavedSearch::kcur},
        {"Size:", &SavedSearch::size}, {"Name:", &SavedSearch::name}, {"Filt:", &SavedSearch::filt},
        {"Fast:", &SavedSearch::fast},
    }};
    for (const std::string& line : file->lines()) {
        // Every key is five characters including its colon, so the value is the rest of the line.
        // Lines shorter than five characters or with an unknown key are skipped, and a key
        // repeated within one record keeps its last value.
        const std::string_view key = std::string_view(line).substr(0, std::min<size_t>(5, line.size()));
        for (const auto& [name, field] : keys) {
            if (key != name) continue;
            record.*field = line.substr(5);
            if (field == &SavedSearch::fmon || field == &SavedSearch::fdat || field == &SavedSearch::tmon ||
                field == &SavedSearch::tdat)
                record.*field = padded(record.*field);
            // Only a "Fast:" line completes a record, so lines after the last one add nothing.
            // Resetting the record puts kcur back to "No" for the next one.
            if (field == &SavedSearch::fast) {
                records.push_back(std::move(record));
                record = SavedSearch{};
            }
        }
    }
    return records;
}

int appendSavedSearch(const std::string& path, const SearchCriteria& criteria) {
    std::string text;
    if (pathExists(path)) {
        auto existing = readFileText(path);
        // When errno is still 0 after a failed read, EIO is returned, so a failure is never
        // reported as 0.
        if (!existing) return errno != 0 ? errno : EIO;
        text = std::move(*existing);
        // A last line without its newline must not run into the new record.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    // The "Kcur:" line is written only with the date filter, matching the empty date values that
    // savedSearchOf leaves without it.
    text += recordText(savedSearchOf(criteria), criteria.dateFilter);
    return writeText(path, text);
}

int rewriteSavedSearches(const std::string& path, const std::vector<SavedSearch>& records) {
    std::string text;
    // An empty list writes an empty file.
    for (const SavedSearch& record : records) text += recordText(record, true);
    return writeText(path, text);
}

std::string fromText(const SavedSearch& record) { return dateText(record.fmon, record.fdat, record.fyer); }
std::string toText(const SavedSearch& record) { return dateText(record.tmon, record.tdat, record.tyer); }

void applySavedSearch(SearchCriteria& criteria, const SavedSearch& record, const SearchDate& now) {
    if (!record.dirs.empty()) criteria.startFolder = record.dirs;
    if (!record.dire.empty()) {
        criteria.excludedFolders.clear();
        size_t at = 0;
        // Only text ending in ";" is taken, and empty pieces are skipped: "a;;b;" gives a and b.
        for (size_t semicolon = record.dire.find(';'); semicolon != std::string::npos;
             semicolon = record.dire.find(';', at)) {
            if (semicolon > at) criteria.excludedFolders.push_back(record.dire.substr(at, semicolon - at));
            at = semicolon + 1;
        }
    }
    const std::string* dates[] = {&record.fmon, &record.fdat, &record.fyer, &record.tmon, &record.tdat, &record.tyer};
    // Any one date value turns the date filter on. Values left empty keep what the criteria
    // already held.
    const bool anyDate = std::any_of(std::begin(dates), std::end(dates), [](const std::string* v) { return !v->empty(); });
    if (anyDate) {
        criteria.dateFilter = true;
        if (!record.fyer.empty()) criteria.from.year = inRange(record.fyer, kFirstSearchYear, now.year);
        if (!record.fmon.empty()) criteria.from.month = inRange(record.fmon, 1, 12);
        if (!record.fdat.empty()) criteria.from.day = inRange(record.fdat, 1, 31);
        if (!record.tyer.empty()) criteria.to.year = inRange(record.tyer, kFirstSearchYear, now.year);
        if (!record.tmon.empty()) criteria.to.month = inRange(record.tmon, 1, 12);
        if (!record.tdat.empty()) criteria.to.day = inRange(record.tdat, 1, 31);
        // The day is clamped after the month and year are in range: day 31 with month 2 of 2023
        // becomes 28.
        criteria.from = clampedDay(criteria.from);
        criteria.to = clampedDay(criteria.to);
        criteria.keepCurrent = record.kcur == "Yes";
        // Keep current replaces the To date with today, whatever the record held.
        if (criteria.keepCurrent) criteria.to = now;
    } else {
        criteria.dateFilter = false;
        criteria.keepCurrent = false;
    }
    if (!record.size.empty()) {
        criteria.sizeFilter = true;
        // In "at least 100" the number starts at index 9; in "at most 50" it starts at index 8.
        // Any text not starting with "at least" counts as at most. A missing number reads as 0
        // before the clamp to kMinSearchKb..kMaxSearchKb.
        const bool atLeast = record.size.substr(0, 8) == "at least";
        criteria.sizeMode = atLeast ? SizeMode::AtLeast : SizeMode::AtMost;
        const size_t numberAt = atLeast ? 9 : 8;
        criteria.sizeKb = std::clamp(record.size.size() > numberAt ? readNumber(record.size.substr(numberAt)) : 0,
                                     kMinSearchKb, kMaxSearchKb);
    } else {
        criteria.sizeFilter = false;
    }
    // The name filter follows the record alone, and the text is cut to kMaxNameText characters.
    criteria.nameFilter = !record.name.empty();
    criteria.nameText = firstCharacters(record.name, kMaxNameText);
    // An invalid type list keeps the current one, and an empty Fast: value keeps the current mode.
    if (!record.filt.empty() && validFileTypes(record.filt)) criteria.fileTypes = record.filt;
    if (!record.fast.empty()) criteria.fast = record.fast == "Fast";
    criteria.loaded = true;
}

bool validFileTypes(std::string_view text) {
    if (text == kAllExtensions) return true;
    if (text.empty()) return false;
    // Extensions such as jpeg, mp3 or 7z, not only three letters.
    size_t at = 0;
    // Each pass takes one run of letters and digits, then either ends or needs a comma. "jpg,png"
    // is accepted, while "jpg,,png", "jpg," and "jpg png" are refused.
    for (;;) {
        const size_t start = at;
        while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
        if (at == start) return false;
        if (at == text.size()) return true;
        if (text[at] != ',') return false;
        ++at;
    }
}

}  // namespace arkelon
