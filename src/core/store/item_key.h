#pragma once
// An item's identity: its full source path and its revision.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arkelon {

struct ItemKey {
    std::string name;
    int64_t revision = 0;

    // The list's row key: name + "|" + revision.
    std::string rowKey() const { return name + "|" + std::to_string(revision); }
    bool operator==(const ItemKey&) const = default;
};

// Splits a row key at its last "|"; empty when there is none.
std::optional<ItemKey> parseRowKey(std::string_view rowKey);

}  // namespace arkelon

namespace arkelon {

// The `shortname` column: the name after its last separator, lowercased.
std::string shortNameColumn(std::string_view name);

}  // namespace arkelon
