#pragma once
#include <string>
#include <vector>

#include "app/edit_command.h"

namespace arkelon {

// Gives the rows one description, category and/or label, as the Edit Vault Items window
// asks; failures are listed in the "Arkelon Edit Log" at the end.
void multipleEdit(EditContext& context, const std::vector<std::string>& rowKeys, EditOutcome& outcome);

}  // namespace arkelon
