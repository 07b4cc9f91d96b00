/*
 * Turns list row keys back into item keys and derives the shortname column from a stored name.
 */
#include "core/store/item_key.h"

#include "core/settings/settings_file.h"

namespace arkelon {

std::optional<ItemKey> parseRowKey(std::string_view rowKey) {
    const size_t bar = rowKey.rfind('|');
    if (bar == std::string_view::npos) return std::nullopt;
    // Splitting at the last bar keeps bars inside names: "a|b|7" gives name "a|b" and revision 7.
    // A non-numeric revision reads as 0.
    return ItemKey{std::string(rowKey.substr(0, bar)), readNumber(rowKey.substr(bar + 1))};
}

}  // namespace arkelon

#include "core/common/path_rules.h"

namespace arkelon {

std::string shortNameColumn(std::string_view name) { return asciiLower(fileNamePart(name)); }

}  // namespace arkelon
