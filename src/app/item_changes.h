#pragma once
// The changes the Edit Vault Item window leads to, one stored revision at a time.
#include <string>

#include "app/edit_command.h"
#include "core/store/item_key.h"

namespace arkelon {

struct EditTarget {
    ItemKey key;
    std::string shortName;
};

void changeCategory(EditContext& context, const EditTarget& target, const std::string& current, EditOutcome& outcome);
void changeDescription(EditContext& context, const EditTarget& target, const std::string& current,
                       EditOutcome& outcome);
void changeLabel(EditContext& context, const EditTarget& target, const std::string& current, EditOutcome& outcome);
// Points this revision at another file on disk, chosen in the remembered folder.
void changeSyncLocation(EditContext& context, const EditTarget& target, EditOutcome& outcome);

}  // namespace arkelon
