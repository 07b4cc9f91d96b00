/*
 * CategoryChooser keeps the shown rows and an optional current index, and sends every stored
 * change through CategoryEdits. tableChanged_ records that the stored categories changed, so Save
 * and Cancel both report it. chooseCategory wraps the vault connection in VaultCategoryEdits and
 * lets the prompts drive a chooser over the stored list.
 */
#include "app/categories.h"

#include <algorithm>
#include <utility>

#include "core/store/category_store.h"

namespace arkelon {

CategoryChooser::CategoryChooser(std::vector<std::string> categories, std::string_view preselect,
                                 CategoryEdits& edits, Prompts& prompts)
    : edits_(edits), prompts_(prompts), rows_(std::move(categories)) {
    // With no rows, no row is current, so Remove does nothing and Save acts as Cancel.
    if (rows_.empty()) return;
    const auto found = std::find(rows_.begin(), rows_.end(), preselect);
    // A preselect that names no row makes the first row current.
    current_ = found == rows_.end() ? 0 : static_cast<size_t>(found - rows_.begin());
}

void CategoryChooser::select(size_t row) {
    if (row < rows_.size()) current_ = row;
}

void CategoryChooser::add() {
    const auto entered = prompts_.enterText({"Add Category", TextEntryMode::Description, {}, {}});
    if (!entered) return;
    const std::string& name = entered->text;

    // Checked against the stored names, not the rows; if storing fails no message is shown and the
    // rows stay as they were.
    if (edits_.contains(name)) {
        showError(prompts_, "You alredy have this category.     ");
        return;
    }
    if (!edits_.add(name)) return;
    rows_.push_back(name);
    current_ = rows_.size() - 1;
    tableChanged_ = true;
}

void CategoryChooser::remove() {
    // The user is asked before the in-use check, so a category still in use is refused only after
    // a "yes".
    if (!current_) return;
    const std::string name = rows_[*current_];
    if (!askYesNo(prompts_, "Do you want to remove " + name + "?     ")) return;
    if (edits_.inUse(name)) {
        showError(prompts_, "You have vault items using this category.     ");
        return;
    }
    if (!edits_.remove(name)) {
        showError(prompts_, "Unable to delete: " + name + ".     ");
        return;
    }
    const size_t removed = *current_;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(removed));
    // The row above becomes current: removing row 3 selects row 2; removing row 0 selects the new
    // row 0.
    if (rows_.empty())
        current_.reset();
    else
        current_ = removed == 0 ? 0 : removed - 1;
    tableChanged_ = true;
}

CategoryChoice CategoryChooser::save() const {
    // Without a current row this is a cancel, but tableChanged still tells the caller about adds
    // or removes made.
    if (!current_) return cancel();
    return {true, rows_[*current_], tableChanged_};
}

CategoryChoice CategoryChooser::cancel() const { return {false, {}, tableChanged_}; }

CategoryChoice chooseCategory(Prompts& prompts, sqlite3* db, std::string_view preselect) {
    VaultCategoryEdits edits(db);
    return prompts.chooseCategory(readCategories(db), preselect, edits);
}

}  // namespace arkelon
