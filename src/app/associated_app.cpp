/*
 * Opens a path with its associated application, returning true on success or showing one of three
 * error boxes and returning false.
 */
#include "app/associated_app.h"

#include "core/ports/open_with_app.h"
#include "core/ports/prompts.h"

namespace arkelon {

bool openWithAssociatedApp(OpenWithApp& apps, Prompts& prompts, const std::string& path) {
    switch (apps.open(path)) {
        case OpenResult::Opened: return true;
        case OpenResult::IncompleteAssociation:
            showError(prompts, "The file name association is incomplete or invalid.     ");
            return false;
        case OpenResult::NoApplication:
            showError(prompts, "There is no application associated with the given file name extension.     ");
            return false;
        case OpenResult::MissingFile:
        // MissingFile and Failed leave the switch and get the general message below, as would any
        // value not listed.
        case OpenResult::Failed: break;
    }
    showError(prompts, "To open this file, use Windows Explorer to launch your default application manually.     ");
    return false;
}

}  // namespace arkelon
