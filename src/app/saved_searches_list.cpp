/*
 * Shows the records of the search file as dialog rows, with a RowSelection over them. Remove
 * deletes the selected rows in memory and marks the list changed. Load and Cancel first write the
 * records back when something was removed, and Load then returns a copy of the current record.
 * Remove and Load pass their sentence to the optional tip callback.
 */
#include "app/saved_searches_list.h"

#include <algorithm>

#include "core/ports/prompts.h"

namespace arkelon {

SavedSearchList::SavedSearchList(std::string iniPath, Prompts& prompts, std::function<void(std::string_view)> tip)
    : iniPath_(std::move(iniPath)), prompts_(prompts), tip_(std::move(tip)), records_(readSavedSearches(iniPath_)) {}

std::array<std::string, 9> SavedSearchList::columns(const SavedSearch& record) {
    // The order matches kSavedSearchHeadings, from Start In through Keep.
    return {record.dirs, record.dire,  fromText(record), toText(record), record.size,
            record.name, record.filt, record.fast,      record.kcur};
}

void SavedSearchList::select(int row) { selection_.select(row, count()); }

void SavedSearchList::setSelection(std::vector<int> rows, int current) {
    selection_.set(std::move(rows), current, count());
}

void SavedSearchList::moveSelection(int step) { selection_.move(step, count()); }

void SavedSearchList::remove() {
    if (tip_) tip_("This should be used to remove any saved search.");
    if (selection_.empty()) return;
    const std::vector<int>& rows = selection_.rows();
    // Rows are sorted ascending, so erasing from the back keeps the indices still to be erased
    // valid.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) records_.erase(records_.begin() + *row);
    changed_ = true;
    // This must run after the erase: it reads the old selected rows and takes the new count.
    selection_.selectAfterRemoval(count());
}

std::optional<SavedSearch> SavedSearchList::load() {
    if (tip_) tip_("This should be used to select the saved search to use.");
    // The file is written even when Load then fails because nothing is selected.
    saveIfChanged();
    if (current() < 0) {
        showError(prompts_, "Please select a search first.     ");
        return std::nullopt;
    }
    // current() is a valid index here, because the selection is always kept within count().
    return records_[static_cast<size_t>(current())];
}

void SavedSearchList::cancel() { saveIfChanged(); }

void SavedSearchList::saveIfChanged() {
    if (!changed_) return;
    // The flag is cleared before writing, so a failed write is reported once and not retried on
    // the next Load or Cancel.
    changed_ = false;
    if (rewriteSavedSearches(iniPath_, records_) != 0) showError(prompts_, "Unable to save search.ini.     ");
}

}  // namespace arkelon
