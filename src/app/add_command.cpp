/*
 * Runs the add command: shows a voice tip, lets the user pick files starting from the remembered
 * folder, and passes them to addFile, which collects the added items in the outcome. A single file
 * is confirmed on its own. With several files, the user can choose one description and category
 * for all of them; otherwise each file is confirmed in turn.
 */
#include "app/add_command.h"

#include "app/categories.h"
#include "app/remembered_folder.h"
#include "app/voice_tip.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/store/category_store.h"
#include "core/store/change_log.h"
#include "core/store/open_vault.h"

namespace arkelon {

namespace {

// The trailing spaces are part of the question text shown to the user.
bool askToAdd(Prompts& prompts, const std::string& path) {
    return askYesNo(prompts, "Do you want to add file: " + path + "     ");
}

}  // namespace

AddOutcome addCommand(AddContext& context, const ProgramFolders& folders, Speech& speech) {
    AddOutcome outcome;
    voiceTip(folders, speech, "This should be used to add one file to your vault.");

    Prompts& prompts = context.prompts;
    // The wait cursor is set before the file dialog and cleared only after every file has been
    // handled.
    context.progress.setWaitCursor(true);
    // "*" rather than "*.*": names without a dot are files too.
    const std::vector<std::string> paths =
        RememberedFolder(folders).openFiles(prompts, {"Select Files", {}, "Files (*.*)|*.*||", {}});

    if (paths.size() == 1) {
        if (askToAdd(prompts, paths.front())) addFile(context, outcome, paths.front(), {}, {}, false);
    } else if (paths.size() > 1) {
        std::string commonDescription;
        std::string commonCategory;
        bool refresh = false;
        if (askYesNo(prompts, "Do you want to specify the same description and/or category for all?     ")) {
            commonDescription = askDescription(prompts);
            const CategoryChoice choice = chooseCategory(prompts, context.vault.connection.get(), "");
            // When the user picks no category, "none" is stored instead.
            commonCategory = choice.chosen ? choice.category : "none";
            refresh = choice.tableChanged;
            // Even when no file gets added, the box must show the table as it now is.
            outcome.categoriesChanged = refresh;
        }
        // After a "yes" the category is never empty, so common is true even with a blank
        // description. Yes, a blank description and no category give "" and "none", and every file
        // is then added without being asked about.
        const bool common = !commonDescription.empty() || !commonCategory.empty();
        std::string storedPaths;
        for (const std::string& path : paths) {
            // A file counts as stored only if addFile made the item list longer.
            const size_t before = outcome.items.size();
            if (common)
                addFile(context, outcome, path, commonDescription, commonCategory, refresh);
            else if (askToAdd(prompts, path))
                addFile(context, outcome, path, {}, {}, refresh);
            // The stored paths are joined with commas, for example "/a.txt,/b.txt".
            if (outcome.items.size() > before) storedPaths += (storedPaths.empty() ? "" : ",") + path;
            // The callback runs after every file, including files that were declined or failed.
            if (context.stored) context.stored(outcome);
        }
        // One log line covers all stored files, but only when a common description was given and
        // at least one file was stored.
        if (!commonDescription.empty() && !storedPaths.empty())
            context.changeLog.write(context.vault, "Added: " + storedPaths);
    }

    context.progress.setWaitCursor(false);
    return outcome;
}

}  // namespace arkelon
