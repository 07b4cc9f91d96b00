/*
 * Answers find-as-you-type queries over a fixed item list. The constructor folds and joins each
 * item's four texts once, so a search only folds the typed text. Each search remembers its folded
 * text and its full match list. When the next text contains the previous one, only those earlier
 * matches are scanned again. Returned indices point into items().
 */
#include "core/ops/item_search.h"

#include "core/common/text_fold.h"
#include "core/ops/search_criteria.h"

namespace arkelon {

// folded_[i] belongs to items_[i]. The NUL separators stop a match from running across two texts,
// because search refuses any text that holds a NUL.
ItemSearch::ItemSearch(std::vector<FoundItem> items) : items_(std::move(items)) {
    folded_.reserve(items_.size());
    std::string joined;
    for (const FoundItem& item : items_) {
        joined.clear();
        joined.append(item.fileName).append(1, '\0').append(item.description).append(1, '\0');
        joined.append(item.label).append(1, '\0').append(item.category);
        folded_.push_back(foldCase(joined));
    }
}

std::vector<size_t> ItemSearch::search(std::string_view text, size_t limit) {
    // A text that is too short is counted in characters, not bytes. Clearing the cache makes the
    // next valid text scan every item.
    if (characterCount(text) < kMinSearchText || text.find('\0') != std::string_view::npos) {
        searched_ = false;
        lastMatches_.clear();
        return {};
    }
    const std::string folded = foldCase(text);
    std::vector<size_t> matches;
    // Whatever holds the longer text holds the shorter one too.
    if (searched_ && folded.find(lastText_) != std::string::npos) {
        for (const size_t index : lastMatches_)
            if (containsFolded(folded_[index], folded)) matches.push_back(index);
    } else {
        for (size_t index = 0; index < folded_.size(); ++index)
            if (containsFolded(folded_[index], folded)) matches.push_back(index);
    }
    lastText_ = folded;
    // The full list is saved before the limit cuts it, so a longer text can still find matches
    // past the limit.
    lastMatches_ = matches;
    searched_ = true;
    if (matches.size() > limit) matches.resize(limit);
    return matches;
}

}  // namespace arkelon
