#pragma once
// The Add button of the main window.
#include "app/add_file.h"

namespace arkelon {

class ProgramFolders;
class Speech;

// The Add button: one or several files chosen in the remembered folder.
AddOutcome addCommand(AddContext& context, const ProgramFolders& folders, Speech& speech);

}  // namespace arkelon
