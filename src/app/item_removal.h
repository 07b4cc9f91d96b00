#pragma once
// Taking items out of the vault: the Remove button, the Delete key and the row removal that
// item editing uses as well.
#include <vector>

#include "app/item_command_context.h"

namespace arkelon {

struct RemovalOutcome {
    // Rows, selection, count or categories changed: the window shows the list again and
    // applies its enabling rules.
    bool listChanged = false;
    // At least one item left the vault.
    bool vaultChanged = false;
};

class ItemRemoval {
public:
    explicit ItemRemoval(ItemCommandContext context);

    // The selected rows: one goes through the single removal, several through the
    // remove-selected flow.
    RemovalOutcome remove(const std::vector<int>& rows);
    // Deletes the item shown at `index` and drops its row; false when nothing was deleted
    // (no such row, or the delete failed, which is shown).
    bool removeItemRow(int index);

private:
    RemovalOutcome removeOne(int row);
    RemovalOutcome removeSelected(std::vector<int> rows);
    // A category left without items is offered for removal, and the list shows all.
    void emptyCategoryStep();

    ItemCommandContext context_;
};

}  // namespace arkelon
