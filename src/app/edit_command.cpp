/*
 * Runs the main window's Edit button. Several selected rows go to multipleEdit, one row opens the
 * Edit Vault Item window, and an empty selection does nothing beyond the voice tip. For one row,
 * the row key is parsed into an item key. Category, label and sizes are read from the vault's
 * database, while the description is taken from the shown row. The chosen button is dispatched
 * either to a change function that records in the outcome what must redraw, or to an action that
 * another command owns.
 */
#include "app/edit_command.h"

#include <algorithm>

#include "app/item_changes.h"
#include "app/main_state.h"
#include "app/multiple_edit.h"
#include "app/voice_tip.h"
#include "core/pack/packing.h"
#include "core/ports/file_type_names.h"
#include "core/store/item_updates.h"

namespace arkelon {

namespace {

std::vector<EditChoice> availableChoices(const EditActions& actions) {
    // The four changes made on the vault are always offered; the rest are added only when their
    // action is set.
    std::vector<EditChoice> available = {EditChoice::Category, EditChoice::Description, EditChoice::SyncLocation,
                                         EditChoice::Label};
    const std::pair<const std::function<void()>*, EditChoice> owned[] = {
        {&actions.openForEditing, EditChoice::OpenForEditing},
        {&actions.shortcut, EditChoice::Shortcut},
        {&actions.email, EditChoice::Email},
        {&actions.upload, EditChoice::Upload},
        {&actions.virusScan, EditChoice::VirusScan}};
    // For example, with only email and upload set, the window gets six choices: the four above,
    // then Email and Upload.
    for (const auto& [action, choice] : owned)
        if (*action) available.push_back(choice);
    return available;
}

std::string listedDescription(const ItemList& list, const std::string& rowKey) {
    const auto& rows = list.rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const RowRef& r) { return r->rowKey == rowKey; });
    // A row key not in the shown list yields an empty description.
    return row == rows.end() ? std::string() : (*row)->description;
}

void editOneItem(EditContext& context, const std::string& rowKey, EditOutcome& outcome) {
    const auto key = parseRowKey(rowKey);
    // A key that does not parse returns with the outcome untouched, so the window redraws nothing.
    if (!key) return;
    sqlite3* db = context.state.vault.connection.get();
    const EditTarget target{*key, shortName(key->name)};
    const std::string category = readItemCategory(db, *key);
    const std::string label = readItemLabel(db, *key);
    const std::string description = listedDescription(context.state.list, rowKey);
    const ItemSizes sizes = readItemSizes(db, *key);

    ItemEditView view;
    view.caption = editItemCaption(target.shortName, key->revision, context.types.typeName(key->name));
    view.description = description;
    view.category = category;
    view.label = label;
    view.location = key->name;
    view.sizeSummary = sizeSummary(sizes.size, sizes.regsize, target.shortName, context.state.filters);

    const EditActions& actions = context.actions;
    switch (context.dialogs.editItem(view, availableChoices(actions))) {
        case EditChoice::Category: changeCategory(context, target, category, outcome); break;
        case EditChoice::Description: changeDescription(context, target, description, outcome); break;
        case EditChoice::Label: changeLabel(context, target, label, outcome); break;
        case EditChoice::SyncLocation: changeSyncLocation(context, target, outcome); break;
        // Each owned action is tested before it runs, so an empty one is never called even if its
        // choice comes back.
        case EditChoice::OpenForEditing: if (actions.openForEditing) actions.openForEditing(); break;
        case EditChoice::Shortcut: if (actions.shortcut) actions.shortcut(); break;
        case EditChoice::Email: if (actions.email) actions.email(); break;
        case EditChoice::Upload: if (actions.upload) actions.upload(); break;
        case EditChoice::VirusScan: if (actions.virusScan) actions.virusScan(); break;
        case EditChoice::None: break;
    }
}

}  // namespace

EditOutcome editCommand(EditContext& context, const std::vector<std::string>& selectedRowKeys) {
    EditOutcome outcome;
    voiceTip(context.services.folders, context.speech,
             "This should be used to change item's or multiple items attributes in your vault.");
    // Two or more keys always take the multiple edit, even when only one of them would parse.
    if (selectedRowKeys.size() > 1)
        multipleEdit(context, selectedRowKeys, outcome);
    else if (selectedRowKeys.size() == 1)
        editOneItem(context, selectedRowKeys.front(), outcome);
    return outcome;
}

}  // namespace arkelon
