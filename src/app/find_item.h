#pragma once
// Find Vault Item (the magnifier): the dialog's rules as the user types, and the command that
// opens the chosen revision for editing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ops/item_search.h"

namespace arkelon {

class ItemRetrieval;
class Prompts;
struct MainState;

inline constexpr size_t kMaxFindText = 90;
inline constexpr size_t kInstantRows = 30;

class FindItemRules {
public:
    FindItemRules(std::vector<FoundItem> items, Prompts& prompts);

    // Every change of the text field; the text the field is to hold (cut to 90 characters).
    std::string textChanged(const std::string& text);
    // The results shown, as indices into items().
    const std::vector<size_t>& shown() const { return shown_; }
    const FoundItem& shownItem(size_t row) const { return search_.items()[shown_[row]]; }
    int selected() const { return selected_; }
    bool extractEnabled() const { return selected_ >= 0; }
    bool instantResults() const { return instant_; }

    void select(int row);
    // Up and Down, within the list.
    void moveSelection(int step);
    // The box was clicked to `checked`; its state afterwards.
    bool instantClicked(bool checked);
    // The chosen key when the dialog closes; nothing (after a message) without a selection.
    std::optional<std::string> extract();
    // Selects the row; the key to close with.
    std::optional<std::string> doubleClick(int row);

private:
    Prompts& prompts_;
    ItemSearch search_;
    std::vector<size_t> shown_;
    int selected_ = -1;
    bool instant_ = false;
};

// The items to search: the window's cache when it holds every item, else the vault's rows
// read once, without their content.
std::vector<FoundItem> findableItems(const MainState& state);

// The magnifier: refuses without a vault or items, runs the dialog and opens what it hands
// back as a double click in the list does. The chosen item's row in the list, for the window
// to show; nothing when the list does not show it (another category, a filter).
std::optional<int> findVaultItem(MainState& state, Prompts& prompts, ItemRetrieval& retrieval,
                                 const std::function<std::optional<std::string>(FindItemRules&)>& runDialog);

}  // namespace arkelon
