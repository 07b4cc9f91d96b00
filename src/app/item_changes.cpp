/*
 * Each change prompts, writes one field of the stored revision named by target.key and, only when
 * the write succeeds, mirrors it into the list row through updateRow, which also sets
 * outcome.rowsChanged. A cancelled prompt returns with nothing changed, and a failed write shows
 * the "Unable to update" box and leaves the row as it was. Label and synchronize-location changes
 * also add a change-log line.
 */
#include "app/item_changes.h"

#include "app/categories.h"
#include "app/main_state.h"
#include "app/remembered_folder.h"
#include "core/common/path_rules.h"
#include "core/pack/packing.h"
#include "core/ports/prompts.h"
#include "core/store/category_store.h"
#include "core/store/item_updates.h"

namespace arkelon {

namespace {

sqlite3* database(const EditContext& context) { return context.state.vault.connection.get(); }

void updateRow(EditContext& context, const EditTarget& target, const std::function<void(ItemRow&)>& change,
               EditOutcome& outcome) {
    context.state.list.updateRow(target.key.rowKey(), change);
    outcome.rowsChanged = true;
}

void unableTo(EditContext& context, const char* what, const std::string& name) {
    showError(context.services.prompts, std::string("Unable to update ") + what + " for: " + name + ".     ");
}

// The open dialog's filter for files like the item; names without an extension match any file.
std::string likeFilter(const std::string& name) {
    const std::string extension = storedType(name);
    // An extension "pdf" gives "File (*.pdf)|*.pdf||"; an empty one allows every file.
    return extension.empty() ? "File (*.*)|*.*||" : "File (*." + extension + ")|*." + extension + "||";
}

}  // namespace

void changeCategory(EditContext& context, const EditTarget& target, const std::string& current, EditOutcome& outcome) {
    Prompts& prompts = context.services.prompts;
    ItemList& list = context.state.list;
    const CategoryChoice choice = chooseCategory(prompts, database(context), current);
    // The category table may have been edited in the prompt even without a choice, so the list's
    // categories are refilled whenever it changed.
    if (choice.tableChanged) {
        list.refillCategories(database(context));
        outcome.categoriesChanged = true;
    }
    // No choice, or the same category, writes nothing.
    if (!choice.chosen || choice.category == current) return;
    if (!updateItemField(database(context), ItemField::Category, choice.category, target.key)) {
        unableTo(context, "category", target.shortName);
        return;
    }
    updateRow(context, target, [&](ItemRow& row) { row.category = choice.category; }, outcome);
    const std::string shown = list.shownCategory();
    // When the list shows one other category, the row is dropped, since it no longer belongs to
    // the shown category.
    if (shown != kAllCategories && shown != choice.category) {
        showInformation(prompts,
                        "Item's category was updated successfully.      \nHowever, you will not see it until you "
                        "change your current category.      ");
        list.dropRow(target.key.rowKey());
    } else {
        showInformation(prompts, "Item's category was updated successfully.      ");
    }
}

void changeDescription(EditContext& context, const EditTarget& target, const std::string& current,
                       EditOutcome& outcome) {
    const auto entered =
        context.services.prompts.enterText({"Update Description", TextEntryMode::Description, current, {}});
    if (!entered) return;
    if (!updateItemField(database(context), ItemField::Description, entered->text, target.key)) {
        unableTo(context, "description", target.shortName);
        return;
    }
    updateRow(context, target, [&](ItemRow& row) { row.description = entered->text; }, outcome);
}

void changeLabel(EditContext& context, const EditTarget& target, const std::string& current, EditOutcome& outcome) {
    Prompts& prompts = context.services.prompts;
    const auto entered = prompts.enterText({"Update Label", TextEntryMode::Label, current, {}});
    if (!entered) return;
    if (!updateItemField(database(context), ItemField::Label, entered->text, target.key)) {
        unableTo(context, "label", target.shortName);
        return;
    }
    updateRow(context, target, [&](ItemRow& row) { row.label = entered->text; }, outcome);
    showInformation(prompts, "The vault item label was updated successfully.     ");
    // The log keeps the full stored name, while the boxes show the short name.
    context.state.changeLog.write(context.state.vault, "Changed Label: " + entered->text + " For: " + target.key.name);
}

void changeSyncLocation(EditContext& context, const EditTarget& target, EditOutcome& outcome) {
    Prompts& prompts = context.services.prompts;
    const auto chosen = RememberedFolder(context.services.folders)
                            .openFile(prompts, {"Update Vault Item's Synchronize Location ", {},
                                                likeFilter(target.key.name), {}});
    if (!chosen) return;
    const std::string chosenName = shortName(*chosen);
    // File names are compared ignoring ASCII case; a mismatch asks before going on.
    if (asciiLower(chosenName) != asciiLower(target.shortName) &&
        !askYesNo(prompts, "Vault's file name does not match your selected file name.     \nDo you want to continue?     "))
        return;
    if (!moveItemLocation(database(context), target.key, *chosen)) {
        unableTo(context, "synchronize location", target.shortName);
        return;
    }
    // The row key derives from name and revision, so the new path with the same revision gives the
    // row its new key.
    const std::string newKey = ItemKey{*chosen, target.key.revision}.rowKey();
    updateRow(context, target,
              [&](ItemRow& row) {
                  row.rowKey = newKey;
                  row.fileName = chosenName;
              },
              outcome);
    context.state.changeLog.write(context.state.vault, "Updated Synchronize Location: " + *chosen);
    showInformation(prompts, "Synchronize location was updated successfully.     ");
}

}  // namespace arkelon
