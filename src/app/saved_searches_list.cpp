#include "app/saved_searches_list.h"

#include <algorithm>

#include "core/ports/prompts.h"

namespace arkelon {

SavedSearchList::SavedSearchList(std::string iniPath, Prompts& prompts, std::function<void(std::string_view)> tip)
    : iniPath_(std::move(iniPath)), prompts_(prompts), tip_(std::move(tip)), records_(readSavedSearches(iniPath_)) {}

std::array<std::string, 9> SavedSearchList::columns(const SavedSearch& record) {
    return {record.dirs, record.dire,  fromText(record), toText(record), record.size,
            record.name, record.filt, record.fast,      record.kcur};
}

void SavedSearchList::select(int row) {
    selection_.clear();
    current_ = -1;
    if (row < 0 || row >= static_cast<int>(records_.size())) return;
    selection_.push_back(row);
    current_ = row;
}

void SavedSearchList::setSelection(std::vector<int> rows, int current) {
    const int count = static_cast<int>(records_.size());
    std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selection_ = std::move(rows);
    if (std::find(selection_.begin(), selection_.end(), current) == selection_.end())
        current = selection_.empty() ? -1 : selection_.back();
    current_ = current;
}

void SavedSearchList::moveSelection(int step) {
    if (records_.empty()) return;
    select(std::clamp(current_ + step, 0, static_cast<int>(records_.size()) - 1));
}

void SavedSearchList::remove() {
    if (tip_) tip_("This should be used to remove any saved search.");
    if (selection_.empty()) return;
    const int lastRemoved = selection_.back() - static_cast<int>(selection_.size() - 1);
    for (auto row = selection_.rbegin(); row != selection_.rend(); ++row) records_.erase(records_.begin() + *row);
    changed_ = true;
    if (records_.empty())
        select(-1);
    else
        select(std::clamp(lastRemoved - 1, 0, static_cast<int>(records_.size()) - 1));
}

std::optional<SavedSearch> SavedSearchList::load() {
    if (tip_) tip_("This should be used to select the saved search to use.");
    saveIfChanged();
    if (current_ < 0) {
        showError(prompts_, "Please select a search first.     ");
        return std::nullopt;
    }
    return records_[static_cast<size_t>(current_)];
}

void SavedSearchList::cancel() { saveIfChanged(); }

void SavedSearchList::saveIfChanged() {
    if (!changed_) return;
    changed_ = false;
    if (rewriteSavedSearches(iniPath_, records_) != 0) showError(prompts_, "Unable to save search.ini.     ");
}

}  // namespace arkelon
