#pragma once
// The main window's Edit button: the Edit Vault Item window for one selected row, the
// multiple edit for several.
#include <functional>
#include <string>
#include <vector>

#include "app/item_editor.h"

namespace arkelon {

struct MainState;
struct ListServices;
class FileTypeNames;
class ResultLog;
class Speech;

// Actions of the Edit Vault Item window that other commands own; each runs on the selected
// row. An empty one leaves its button disabled.
struct EditActions {
    std::function<void()> openForEditing;
    std::function<void()> shortcut;
    std::function<void()> email;
    std::function<void()> upload;
    std::function<void()> virusScan;
};

struct EditContext {
    MainState& state;
    ListServices& services;
    Speech& speech;
    EditDialogs& dialogs;
    ResultLog& resultLog;
    const FileTypeNames& types;
    EditActions actions;
};

// What the window must redraw afterwards. The item list and its categories are already
// up to date.
struct EditOutcome {
    bool rowsChanged = false;
    bool categoriesChanged = false;
};

// `selectedRowKeys` are the selected rows' keys in list order.
EditOutcome editCommand(EditContext& context, const std::vector<std::string>& selectedRowKeys);

}  // namespace arkelon
