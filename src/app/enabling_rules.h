#pragma once
// Which controls of the main window are usable, from the list and selection state alone.
#include <string>

namespace arkelon {

struct EnablingInput {
    bool vaultPathSet = false;
    int rowCount = 0;
    int selectedCount = 0;
    int selectedRow = -1;
    std::string selectedFileName;
    bool filterOn = false;
};

struct ControlStates {
    bool add = false, edit = false, remove = false, extract = false, restore = false, view = false, print = false;
    bool sync = false, backup = false, restoreAll = false, load = false, share = false, advanced = false;
    bool filterEnabled = false;
    // Cleared when the rules drop the filter of an empty list.
    bool keepFilter = true;
    bool categoryEnabled = false;
    bool iconsVisible = false;
};

ControlStates enablingRules(const EnablingInput& input);

// Pictures can be viewed and printed: ".jpg", ".gif", ".bmp", ".png", ".tif" in any case.
bool isPictureName(const std::string& fileName);

}  // namespace arkelon
