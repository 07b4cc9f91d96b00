/*
 * Applies one description, category or label to many selected items at once. The user ticks the
 * fields and enters a value for each. Every parsed row key then gets each non-empty value written
 * to the database and, on success, to its cached list row. Progress is shown per row, and Escape
 * stops after the current row. Failures go to the result log; otherwise the change is reported and
 * written to the change log.
 */
#include "app/multiple_edit.h"

#include <chrono>

#include "app/categories.h"
#include "app/main_state.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/result_log.h"
#include "core/store/category_store.h"
#include "core/store/item_key.h"
#include "core/store/item_updates.h"

namespace arkelon {

namespace {

// The values to give every row; an empty one is left alone.
struct NewValues {
    std::string description;
    std::string category;
    std::string label;
    bool empty() const { return description.empty() && category.empty() && label.empty(); }
};

// A cancelled entry leaves its value empty, which means that field is not changed.
NewValues askValues(EditContext& context, const MultipleEditChoice& ticked, EditOutcome& outcome) {
    Prompts& prompts = context.services.prompts;
    NewValues values;
    if (ticked.descriptions)
        if (auto entered = prompts.enterText({"Change Description", TextEntryMode::Description, {}, {}}))
            values.description = std::move(entered->text);
    if (ticked.categories) {
        sqlite3* db = context.state.vault.connection.get();
        const CategoryChoice choice = chooseCategory(prompts, db, "");
        if (choice.chosen) values.category = choice.category;
        // If the chooser changed the category table, the list's categories are refilled even when
        // no category was chosen.
        if (choice.tableChanged) {
            context.state.list.refillCategories(db);
            outcome.categoriesChanged = true;
        }
    }
    if (ticked.labels)
        if (auto entered = prompts.enterText({"Change Label", TextEntryMode::Label, {}, {}}))
            values.label = std::move(entered->text);
    return values;
}

struct FieldChange {
    ItemField field;
    // The value refers into the caller's NewValues, which lives for the whole loop.
    const std::string& value;
    const char* failure;
    void (*apply)(ItemRow&, const std::string&);
};

}  // namespace

void multipleEdit(EditContext& context, const std::vector<std::string>& rowKeys, EditOutcome& outcome) {
    const auto ticked = context.dialogs.editItems();
    if (!ticked) return;
    const NewValues values = askValues(context, *ticked, outcome);
    // With nothing entered, the progress bar never appears and nothing is written.
    if (values.empty()) return;

    Prompts& prompts = context.services.prompts;
    Progress& progress = context.services.progress;
    sqlite3* db = context.state.vault.connection.get();
    // Fields are written in this order: category, description, label.
    const FieldChange changes[] = {
        {ItemField::Category, values.category, "Unable to update category for: ",
         [](ItemRow& row, const std::string& v) { row.category = v; }},
        {ItemField::Description, values.description, "Unable to update description for: ",
         [](ItemRow& row, const std::string& v) { row.description = v; }},
        {ItemField::Label, values.label, "Unable to update label for: ",
         [](ItemRow& row, const std::string& v) { row.label = v; }}};

    progress.setRange(0, static_cast<int>(rowKeys.size()));
    progress.showBar(true);
    progress.setStatus("Updating Vault Items - Press ESC key to cancel...");
    progress.repaint();
    progress.hold(std::chrono::milliseconds(100));

    std::vector<std::string> editLog;
    std::string updatedNames;
    int position = 0;
    for (const std::string& rowKey : rowKeys) {
        // The bar advances before parsing, so unparseable keys still count toward the total.
        progress.setPosition(++position);
        const auto key = parseRowKey(rowKey);
        if (!key) continue;
        const std::string name = shortName(key->name);
        progress.setStatus("Updating " + name);
        progress.repaint();
        // Names are comma-joined in row order, for example "a.txt,b.doc", whether or not their
        // updates succeeded.
        updatedNames += (updatedNames.empty() ? "" : ",") + name;
        for (const FieldChange& change : changes) {
            if (change.value.empty()) continue;
            if (updateItemField(db, change.field, change.value, *key, UpdateForm::Multiple)) {
                // Only a successful database write updates the cached row, so the cached row
                // changes only together with the vault.
                context.state.list.updateRow(rowKey, [&](ItemRow& row) { change.apply(row, change.value); });
                outcome.rowsChanged = true;
            } else {
                editLog.push_back(change.failure + name);
            }
        }
        // Escape is checked after all fields of a row, so cancelling never leaves a row half
        // updated.
        if (userCancelled(progress, prompts)) break;
    }

    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    // Any failure shows the log and skips both the success message and the change log entry.
    if (!editLog.empty()) {
        context.resultLog.show("Arkelon Edit Log", editLog);
        return;
    }
    showInformation(prompts, "All specified vault items were updated successfully.     ");
    if (!updatedNames.empty()) context.state.changeLog.write(context.state.vault, "Updated: " + updatedNames);
}

}  // namespace arkelon
