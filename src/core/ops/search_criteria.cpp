/*
 * Date and text helpers for search criteria. They give today's local date, month lengths and day
 * clamping, and count or cut UTF-8 text by characters rather than bytes.
 */
#include "core/ops/search_criteria.h"

#include <chrono>
#include <ctime>

namespace arkelon {

SearchDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be computed, the date keeps its defaults.
    if (!::localtime_r(&now, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

SearchCriteria defaultCriteria() {
    SearchCriteria criteria;
    criteria.to = today();
    return criteria;
}

int daysInMonth(int month, int year) {
    // Month 2 of 2024 gives 29 through the chrono last-day lookup; a month outside 1..12 gives 31.
    if (month < 1 || month > 12) return 31;
    const std::chrono::year_month_day_last last{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                                std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

SearchDate clampedDay(SearchDate date) {
    const int last = daysInMonth(date.month, date.year);
    if (date.day > last) date.day = last;
    if (date.day < 1) date.day = 1;
    return date;
}

std::string_view sizeModeText(SizeMode mode) { return mode == SizeMode::AtLeast ? "at least" : "at most"; }

namespace {
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }
}  // namespace

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text)
        if (!continuationByte(c)) ++count;
    return count;
}

std::string firstCharacters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (continuationByte(text[at])) continue;
        // Cuts before the lead byte of character count+1: "héllo" with a count of 2 gives "hé",
        // which is three bytes.
        if (seen == count) return std::string(text.substr(0, at));
        ++seen;
    }
    return std::string(text);
}

}  // namespace arkelon
