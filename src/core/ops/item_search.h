#pragma once
// Find as you type over items already in memory: every text is folded once, each keystroke
// is a plain substring scan, and a text that only grows scans the previous matches alone.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

// One result: an item revision's texts as the result list shows them.
struct FoundItem {
    std::string rowKey;
    std::string fileName;
    std::string description;
    std::string label;
    std::string category;
    std::string revision;
};

inline constexpr size_t kMinSearchText = 2;

class ItemSearch {
public:
    explicit ItemSearch(std::vector<FoundItem> items);

    const std::vector<FoundItem>& items() const { return items_; }
    // The items whose file name, description, label or category contains `text` in any
    // letter case, literally, in item order; none below two characters. Only the first
    // `limit` are handed back, but all are kept for the next, longer text.
    std::vector<size_t> search(std::string_view text, size_t limit = std::numeric_limits<size_t>::max());

private:
    std::vector<FoundItem> items_;
    // Each item's four texts folded and joined by NUL, which no typed text holds.
    std::vector<std::string> folded_;
    std::string lastText_;
    std::vector<size_t> lastMatches_;
    bool searched_ = false;
};

}  // namespace arkelon
