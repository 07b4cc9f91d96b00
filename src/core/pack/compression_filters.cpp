/*
 * Decides whether a file is zipped by its extension, which is the text after the last dot,
 * lowercased. That extension is compared with the built-in list and with the user's entries.
 * Entries read from settings are kept only when they pass the entry rule.
 */
#include "core/pack/compression_filters.h"

#include <algorithm>

#include "core/common/path_rules.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

namespace {

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string filterExtension(std::string_view shortName) {
    const size_t dot = shortName.rfind('.');
    // A one-character name, or one with no dot, has no extension: "a.TXT" gives "txt", ".gz" gives
    // "gz", and "name." gives an empty extension.
    if (shortName.size() < 2 || dot == std::string_view::npos) return {};
    return asciiLower(shortName.substr(dot + 1));
}

bool isCompressible(std::string_view shortName, const std::vector<std::string>& userFilters) {
    // A name without an extension is always zipped, so a file named just "gz" is compressed.
    if (shortName.size() < 2 || shortName.find('.') == std::string_view::npos) return true;
    const std::string extension = filterExtension(shortName);
    if (std::find(kBuiltInFilters.begin(), kBuiltInFilters.end(), extension) != kBuiltInFilters.end()) return false;
    return std::none_of(userFilters.begin(), userFilters.end(),
                        [&](const std::string& filter) { return asciiLower(filter) == extension; });
}

FilterEntryFault filterEntryFault(std::string_view entry) {
    if (entry.size() < 2 || entry.size() > 4) return FilterEntryFault::Length;
    if (!std::all_of(entry.begin(), entry.end(), isAsciiLetterOrDigit)) return FilterEntryFault::Character;
    // This is a substring search over the comma-joined text, not a match against the list: "ar" is
    // refused because it occurs inside "rar", and "ip" because it occurs inside "zip".
    if (kBuiltInFilterText.find(entry) != std::string_view::npos) return FilterEntryFault::BuiltIn;
    return FilterEntryFault::None;
}

std::vector<std::string> loadFilters(const ProgramFolders& folders) {
    std::vector<std::string> filters = settings::readFilters(folders);
    // Entries that fail the rule are dropped without notice, and the rest keep their order.
    std::erase_if(filters, [](const std::string& entry) { return !isAcceptedFilterEntry(entry); });
    return filters;
}

}  // namespace arkelon
