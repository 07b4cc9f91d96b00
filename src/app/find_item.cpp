/*
 * Keeps the Find Vault Item dialog's state between keystrokes and turns the row key it closes with
 * into an opened revision. findableItems gathers the records to search. FindItemRules re-runs the
 * search on each text change and keeps the shown indices, the selection and the Instant Results
 * flag. findVaultItem checks for an open vault with items, hands the rules to the dialog callback,
 * then opens the returned key and finds its row in the list.
 */
#include "app/find_item.h"

#include <algorithm>
#include <limits>

#include "app/item_retrieval.h"
#include "app/main_state.h"
#include "core/ops/search_criteria.h"
#include "core/pack/packing.h"
#include "core/ports/prompts.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"
#include "core/store/vault_queries.h"

namespace arkelon {

// The items move into the search object; only a reference to prompts is kept, so the prompts must
// outlive the rules.
FindItemRules::FindItemRules(std::vector<FoundItem> items, Prompts& prompts)
    : prompts_(prompts), search_(std::move(items)) {}

std::string FindItemRules::textChanged(const std::string& text) {
    std::string kept = text;
    // Past kMaxFindText (90) the message shows, and only the first 90 are searched and handed back
    // to the field.
    if (characterCount(text) > kMaxFindText) {
        showError(prompts_, "Max vault search string size is: 90 characters.     ");
        kept = firstCharacters(text, kMaxFindText);
    }
    // With Instant Results on, at most kInstantRows (30) rows are asked for; otherwise the largest
    // size_t is the limit. The selection resets because the old row numbers no longer match the
    // new results.
    shown_ = search_.search(kept, instant_ ? kInstantRows : std::numeric_limits<size_t>::max());
    selected_ = -1;
    return kept;
}

// Any row outside 0 to shown size minus 1 clears the selection.
void FindItemRules::select(int row) { selected_ = row >= 0 && row < static_cast<int>(shown_.size()) ? row : -1; }

void FindItemRules::moveSelection(int step) {
    if (shown_.empty()) return;
    // From no selection (-1), Down (+1) gives row 0 and Up (-2 before clamping) also gives row 0;
    // with 5 rows, Down from row 4 stays on 4.
    selected_ = std::clamp(selected_ + step, 0, static_cast<int>(shown_.size()) - 1);
}

bool FindItemRules::instantClicked(bool checked) {
    if (!checked) {
        instant_ = false;
        return false;
    }
    // Checking the box asks first, and a No leaves it unchecked. instant_ is read only in
    // textChanged, so the new limit applies from the next text change.
    instant_ = askYesNo(prompts_,
                        "Instant Results will limit your search to the top 30 vault items.     \n"
                        "Do you want to activate Instant Results now?     ");
    return instant_;
}

std::optional<std::string> FindItemRules::extract() {
    if (selected_ < 0) {
        showError(prompts_, "Please select a vault item first.     ");
        return std::nullopt;
    }
    return shownItem(static_cast<size_t>(selected_)).rowKey;
}

std::optional<std::string> FindItemRules::doubleClick(int row) {
    select(row);
    if (selected_ < 0) return std::nullopt;
    return shownItem(static_cast<size_t>(selected_)).rowKey;
}

// When the cache size equals the vault's item count, the cache is taken as complete and copied.
// Any mismatch reads the vault instead, building each row key from the name and the revision.
std::vector<FoundItem> findableItems(const MainState& state) {
    std::vector<FoundItem> items;
    const std::vector<RowRef>& cache = state.list.cache();
    sqlite3* db = state.vault.connection.get();
    if (static_cast<int>(cache.size()) == countItems(db)) {
        items.reserve(cache.size());
        for (const RowRef& row : cache)
            items.push_back({row->rowKey, row->fileName, row->description, row->label, row->category, row->revisionText});
        return items;
    }
    forEachFindableItem(db, [&](const ItemRecord& record) {
        items.push_back({ItemKey{record.name, record.revision}.rowKey(), shortName(record.name), record.description,
                         record.label, record.category, std::to_string(record.revision)});
    });
    return items;
}

std::optional<int> findVaultItem(MainState& state, Prompts& prompts, ItemRetrieval& retrieval,
                                 const std::function<std::optional<std::string>(FindItemRules&)>& runDialog) {
    // Both refusals come before anything is read: no vault path gives an error, and an empty list
    // gives an information message.
    if (state.vault.path.empty()) {
        showError(prompts, "Please open a vault first.      ");
        return std::nullopt;
    }
    if (state.list.total() == 0) {
        showInformation(prompts, "Please add at least one item to your vault first.      ");
        return std::nullopt;
    }
    FindItemRules rules(findableItems(state), prompts);
    const std::optional<std::string> chosen = runDialog(rules);
    if (!chosen) return std::nullopt;
    // A key that does not parse ends the command without a message and with nothing opened.
    const auto key = parseRowKey(*chosen);
    if (!key) return std::nullopt;
    // The item is opened before the row lookup, so an item hidden by a category or filter is still
    // opened. Its index is returned only when the shown rows contain it.
    retrieval.openForEditing(*key);
    const std::vector<RowRef>& rows = state.list.rows();
    const auto shown = std::find_if(rows.begin(), rows.end(), [&](const RowRef& row) { return row->rowKey == *chosen; });
    if (shown == rows.end()) return std::nullopt;
    return static_cast<int>(shown - rows.begin());
}

}  // namespace arkelon
