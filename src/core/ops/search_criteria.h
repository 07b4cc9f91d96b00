#pragma once
// What a search for files to load looks for, and the date rules of its From and To fields.
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

inline constexpr std::string_view kAllExtensions = "all extensions";
inline constexpr int kFirstSearchYear = 1970;
inline constexpr int kMinSearchKb = 1;
inline constexpr int kMaxSearchKb = 100000;
inline constexpr int kDefaultSearchKb = 1000;
// Characters, not bytes.
inline constexpr size_t kMaxNameText = 15;
inline constexpr size_t kMaxStartFolder = 1000;

struct SearchDate {
    int year = kFirstSearchYear;
    int month = 1;
    int day = 1;
    auto operator<=>(const SearchDate&) const = default;
};

enum class SizeMode { AtLeast, AtMost };

struct SearchCriteria {
    std::string startFolder = "/";
    std::vector<std::string> excludedFolders;
    // "all extensions", or extensions joined by commas.
    std::string fileTypes = "jpg";
    bool dateFilter = false;
    SearchDate from;
    SearchDate to;
    bool keepCurrent = false;
    bool sizeFilter = false;
    SizeMode sizeMode = SizeMode::AtLeast;
    int sizeKb = kDefaultSearchKb;
    bool nameFilter = false;
    std::string nameText;
    bool fast = false;
    // The criteria came from a saved search: nothing to offer saving.
    bool loaded = false;
};

// The local date now.
SearchDate today();
// The criteria a new search starts with: the To date is today.
SearchCriteria defaultCriteria();

int daysInMonth(int month, int year);
// A date whose day lies beyond its month's end moves to that end.
SearchDate clampedDay(SearchDate date);

// "at least" or "at most".
std::string_view sizeModeText(SizeMode mode);

// The text's first `count` characters; a UTF-8 sequence is never split.
std::string firstCharacters(std::string_view text, size_t count);
size_t characterCount(std::string_view text);

}  // namespace arkelon
