/*
 * Decides which main-window controls are on, using only a snapshot of the list and selection.
 * Every control starts off, and the rules turn controls on from the selection and from whether the
 * list has rows.
 */
#include "app/enabling_rules.h"

#include "core/common/path_rules.h"

namespace arkelon {

bool isPictureName(const std::string& fileName) {
    for (const char* extension : {".jpg", ".gif", ".bmp", ".png", ".tif"})
        if (endsWithNoCase(fileName, extension)) return true;
    return false;
}

ControlStates enablingRules(const EnablingInput& input) {
    ControlStates states;
    // The row must lie inside the list. For example, a count of 1 with row 5 in a 5-row list is
    // not single, and Edit and Remove stay off.
    const bool single =
        input.selectedCount == 1 && input.selectedRow >= 0 && input.selectedRow < input.rowCount;
    if (single) {
        states.edit = states.remove = states.extract = states.restore = true;
        states.view = states.print = isPictureName(input.selectedFileName);
    } else {
        states.edit = states.remove = input.selectedCount > 1;
    }
    states.add = input.vaultPathSet;
    if (input.rowCount == 0) {
        // An empty list with no filter drops the filter setting; with the filter on it is kept so
        // the user can clear it.
        if (!input.filterOn) states.keepFilter = false;
        states.filterEnabled = input.filterOn;
        states.load = states.advanced = states.iconsVisible = input.vaultPathSet;
    } else {
        states.backup = states.sync = states.restoreAll = states.share = true;
        states.filterEnabled = states.load = states.advanced = states.iconsVisible = true;
        // The category box is locked while a filter is on.
        states.categoryEnabled = !input.filterOn;
    }
    return states;
}

}  // namespace arkelon
