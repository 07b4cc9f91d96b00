/*
 * Removes vault items chosen in the main list: one item after a confirmation that names the file,
 * or several after a single confirmation with a progress bar the user can cancel. Each removal
 * deletes the stored revision by the row's parsed key, then drops the row from the list and the
 * cache, and the change log records the removed file names. Afterwards the item total is
 * recounted, and emptyCategoryStep may offer to delete an emptied category and switch the view
 * back to all categories.
 */
#include "app/item_removal.h"

#include <algorithm>
#include <chrono>

#include "app/voice_tip.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/store/category_store.h"
#include "core/store/item_key.h"
#include "core/store/item_updates.h"
#include "core/store/vault_queries.h"

namespace arkelon {

namespace {

// With counter 3, name "a.txt" and total 10 this gives "Removing 3 ( a.txt ) from a list of
// 10...".
std::string progressText(int counter, const std::string& name, size_t total) {
    return "Removing " + std::to_string(counter) + " ( " + name + " ) from a list of " + std::to_string(total) + "...";
}

// Returns -1 when no shown row has the key.
int rowOfKey(const ItemList& list, const std::string& rowKey) {
    const auto& rows = list.rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const RowRef& row) { return row->rowKey == rowKey; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

}  // namespace

ItemRemoval::ItemRemoval(ItemCommandContext context) : context_(context) {}

// More than one row takes the multiple path; an empty list returns the default outcome without
// asking anything.
RemovalOutcome ItemRemoval::remove(const std::vector<int>& rows) {
    if (rows.size() > 1) return removeSelected(rows);
    if (rows.size() == 1) return removeOne(rows.front());
    return {};
}

// An out-of-range row or a declined question returns the default outcome with nothing changed.
// Nothing is deleted when the row key does not parse, and that case is reported like a failed
// delete. Only a success writes the change log, recounts the items and checks for an emptied
// category.
RemovalOutcome ItemRemoval::removeOne(int row) {
    MainState& state = context_.state;
    Prompts& prompts = context_.services.prompts;
    Progress& progress = context_.services.progress;
    const RowRef item = rowAt(state.list, row);
    if (!item) return {};
    voiceTip(context_.services.folders, context_.speech,
             "This should be used to remove one file from your vault not your PC.");
    if (!askYesNo(prompts, "Do you want to remove " + item->fileName + " from the vault?     ")) return {};
    const auto key = parseRowKey(item->rowKey);
    progress.setWaitCursor(true);
    progress.setStatus(progressText(1, key ? shortName(key->name) : item->fileName, 1));
    progress.repaint();
    const bool deleted = key && deleteItemRevision(state.vault.connection.get(), *key);
    if (deleted) {
        state.list.removeRow(static_cast<size_t>(row));
        state.list.selectAbove(row);
    }
    progress.setStatus("");
    progress.setWaitCursor(false);
    if (!deleted) {
        showError(prompts, "Unable to delete: " + item->fileName + ".     ");
        return {};
    }
    state.changeLog.write(state.vault, "Deleted: " + item->fileName);
    state.list.count(state.vault.connection.get());
    emptyCategoryStep();
    return {true, true};
}

RemovalOutcome ItemRemoval::removeSelected(std::vector<int> rows) {
    MainState& state = context_.state;
    Prompts& prompts = context_.services.prompts;
    Progress& progress = context_.services.progress;
    if (!askYesNo(prompts, "Do you want to remove selected items from your vault?     ")) return {};

    // Keys, not positions: every removal moves the rows below it up.
    std::sort(rows.begin(), rows.end());
    // Rows outside the list are dropped here, so the progress range counts only real items.
    std::vector<RowRef> items;
    for (const int row : rows)
        if (RowRef item = rowAt(state.list, row)) items.push_back(std::move(item));

    progress.setRange(0, static_cast<int>(items.size()));
    progress.showBar(true);
    progress.setStatus("Removing Files From Vault - Press ESC key to cancel...");
    progress.repaint();
    progress.hold(std::chrono::milliseconds(100));
    RemovalOutcome outcome{true, false};
    std::string removedNames;
    int lastRemoved = -1;
    // Each item's current position is looked up by key before it is deleted; an item that fails
    // keeps its row and is left out of the log. The ESC check runs after each item, and items
    // removed before a cancel stay removed.
    for (size_t i = 0; i < items.size(); ++i) {
        progress.setPosition(static_cast<int>(i));
        const int index = rowOfKey(state.list, items[i]->rowKey);
        if (index >= 0 && removeItemRow(index)) {
            outcome.vaultChanged = true;
            lastRemoved = index;
            removedNames += (removedNames.empty() ? "" : ",") + items[i]->fileName;
        }
        progress.setStatus(progressText(static_cast<int>(i), items[i]->fileName, items.size()));
        progress.repaint();
        if (userCancelled(progress, prompts)) break;
    }
    // All removed names go into one log entry, joined by commas.
    if (!removedNames.empty()) state.changeLog.write(state.vault, "Deleted: " + removedNames);
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    // The selection goes to the row above the last removed position, as counted after the earlier
    // removals.
    if (lastRemoved >= 0) state.list.selectAbove(lastRemoved);
    state.list.count(state.vault.connection.get());
    emptyCategoryStep();
    state.multipleSelection = false;
    return outcome;
}

// Deletes without asking, since the caller has already confirmed. On failure the error names the
// stored name, or the raw row key when the key does not parse.
bool ItemRemoval::removeItemRow(int index) {
    ItemList& list = context_.state.list;
    const RowRef item = rowAt(list, index);
    if (!item) return false;
    Progress& progress = context_.services.progress;
    progress.setWaitCursor(true);
    const auto key = parseRowKey(item->rowKey);
    const bool deleted = key && deleteItemRevision(context_.state.vault.connection.get(), *key);
    if (deleted) list.removeRow(static_cast<size_t>(index));
    progress.setWaitCursor(false);
    if (!deleted)
        showError(context_.services.prompts, "Unable to delete: " + (key ? key->name : item->rowKey) + ".     ");
    return deleted;
}

// Nothing happens while the shown view still has items in the vault and rows in the list.
// Otherwise an empty named category may be deleted on request, and the view always switches to all
// categories.
void ItemRemoval::emptyCategoryStep() {
    ItemList& list = context_.state.list;
    sqlite3* db = context_.state.vault.connection.get();
    const bool allCategories = list.categoryIndex() == 0;
    const std::string category = list.shownCategory();
    const int items = allCategories ? countItems(db) : countItemsOfCategory(db, category);
    if (items > 0 && !list.rows().empty()) return;
    if (items == 0 && !allCategories &&
        askYesNo(context_.services.prompts, "No items left. Do you want to remove this category?    ")) {
        if (deleteCategory(db, category)) list.refillCategories(db);
    }
    // Switching the box here is no choice of the user's: no category tip.
    ListServices quiet = context_.services;
    // The copy shares every reference of the services; only its tip is cleared.
    quiet.tip = nullptr;
    list.showCategory(quiet, 0);
}

}  // namespace arkelon
