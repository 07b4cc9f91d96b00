/*
 * Lets the user pick, add and remove the categories kept in the categories table. readCategories
 * loads the names in ascending order. CategoryChooser keeps that list and the selected row in step
 * with the table as add and remove change it. save and cancel report the choice together with
 * whether the table was changed during the session.
 */
#include "vault/categories.h"

#include <algorithm>

#include "vault/statement.h"
#include "vault/vault_queries.h"

namespace arkelon {

std::vector<std::string> readCategories(sqlite3* db) {
    std::vector<std::string> categories;
    Statement rows(db, "select category from categories order by category ASC");
    while (rows.nextRow(1)) categories.push_back(rows.text(0));
    return categories;
}

CategoryChooser::CategoryChooser(sqlite3* db, Prompts& prompts, std::string_view preselect)
    : db_(db), prompts_(prompts), rows_(readCategories(db)) {
    // With no categories nothing is selected; otherwise preselect picks its row, or the first row
    // when it is not found.
    if (rows_.empty()) return;
    const auto found = std::find(rows_.begin(), rows_.end(), preselect);
    current_ = found == rows_.end() ? 0 : static_cast<size_t>(found - rows_.begin());
}

void CategoryChooser::select(size_t row) {
    if (row < rows_.size()) current_ = row;
}

void CategoryChooser::add() {
    const auto entered = prompts_.enterText({"Add Category", TextEntryMode::Description, {}, {}});
    if (!entered) return;
    const std::string& name = entered->text;

    Statement exists(db_, "select count() from categories where category=?");
    exists.bind(name);
    // Duplicates are checked in the table itself, not in rows_.
    if (exists.nextRow(1) && exists.integer(0) > 0) {
        showError(prompts_, "You alredy have this category.     ");
        return;
    }
    Statement insert(db_, "insert into categories VALUES (?)");
    insert.bind(name);
    // A failed insert leaves rows_ and the selection unchanged. A successful one appends the name
    // at the end, so rows_ is no longer in sorted order.
    if (!insert.execute()) return;
    rows_.push_back(name);
    current_ = rows_.size() - 1;
    tableChanged_ = true;
}

void CategoryChooser::remove() {
    // With nothing selected there is nothing to remove.
    if (!current_) return;
    const std::string name = rows_[*current_];
    if (!askYesNo(prompts_, "Do you want to remove " + name + "?     ")) return;
    // The check runs after the user confirms, and a category still used by items is kept.
    if (countItemsOfCategory(db_, name) > 0) {
        showError(prompts_, "You have vault items using this category.     ");
        return;
    }
    Statement erase(db_, "delete from categories where category=?");
    erase.bind(name);
    if (!erase.execute()) {
        showError(prompts_, "Unable to delete: " + name + ".     ");
        return;
    }
    const size_t removed = *current_;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(removed));
    // The selection moves to the row above the removed one, or stays at the top. Removing row 2 of
    // three selects row 1; removing row 0 selects the new row 0.
    if (rows_.empty())
        current_.reset();
    else
        current_ = removed == 0 ? 0 : removed - 1;
    tableChanged_ = true;
    executeIgnoringResult(db_, "vacuum categories");
}

CategoryChoice CategoryChooser::save() const {
    // Saving with nothing selected acts as cancel but still reports whether the table changed.
    if (!current_) return cancel();
    return {true, rows_[*current_], tableChanged_};
}

CategoryChoice CategoryChooser::cancel() const { return {false, {}, tableChanged_}; }

}  // namespace arkelon
