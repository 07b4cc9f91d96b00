#include "core/ports/progress.h"

#include "core/ports/prompts.h"

namespace arkelon {

// Short-circuits, so the question is asked only after an Escape was taken.
bool userCancelled(Progress& progress, Prompts& prompts) { return progress.takeEscape() && confirmCancel(prompts); }

bool confirmCancel(Prompts& prompts) { return askYesNo(prompts, "Do you want to cancel?     "); }

}  // namespace arkelon
