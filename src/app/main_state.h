#pragma once
// Everything the main window holds besides its widgets, and the steps of its opening,
// encryption toggle and closing that need no widgets.
#include <string>
#include <vector>

#include "app/item_list.h"
#include "core/store/change_log.h"
#include "core/store/open_vault.h"

namespace arkelon {

class SystemInfo;

struct MainState {
    OpenVault vault;
    ItemList list;
    ChangeLog changeLog;
    std::vector<std::string> favorites;
    int boost = 1;
    std::vector<std::string> filters;
    // Names of items opened for editing this run, each once.
    std::vector<std::string> openedItems;
    bool optimizeRequested = false;
    bool multipleSelection = false;
};

// Settings and names the window reads when it opens.
void readOpeningSettings(MainState& state, const ProgramFolders& folders, const SystemInfo& system);

// The vault named on the command line: secure vaults are refused here; a vault that opens
// joins the favorites.
void openStartupVault(MainState& state, ListServices& services, const std::string& path);

// F5: switches the encryption-on-close request; returns the window's new title.
std::string toggleEncryption(MainState& state, Prompts& prompts);

// The closing steps, from compaction to the emptied Temp folder.
void runCloseSequence(MainState& state, ListServices& services);

}  // namespace arkelon
