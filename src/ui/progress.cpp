/*
 * Asks for confirmation only after an Escape press was taken from the progress.
 */
#include "ui/progress.h"

#include "ui/prompts.h"

namespace arkelon {

bool userCancelled(Progress& progress, Prompts& prompts) {
    return progress.takeEscape() && askYesNo(prompts, "Do you want to cancel?     ");
}

}  // namespace arkelon
