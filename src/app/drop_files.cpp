/*
 * Handles files and folders dropped on the main window. With no open vault, or nothing but empty
 * paths, it only shows an error; a single path is added after one yes/no question. Several paths
 * may share one description and category, asked for up front when none of them is a folder.
 * Folders go through addFolder after their own question. Files go through addFile with the
 * window's shown category and filter, and an add that stored rows or changed categories updates
 * the list and calls listChanged. With a shared description, one change log row names every stored
 * file.
 */
#include <algorithm>
#include <filesystem>

#include "app/add_file.h"
#include "app/add_folder.h"
#include "app/categories.h"
#include "app/main_state.h"
#include "core/ports/prompts.h"

namespace arkelon {

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload makes an unreadable or missing path count as not a folder instead of
    // throwing.
    return std::filesystem::is_directory(path, error);
}

void askToAddFolder(FolderLoadContext& context, const std::string& path) {
    if (askYesNo(context.services.prompts, "Do you want to add folder: " + path)) addFolder(context, path);
}

// One file through the window's add, its rows shown at once.
AddOutcome addDroppedFile(FolderLoadContext& context, const std::string& path, const std::string& description,
                          const std::string& category, bool refreshCategories) {
    MainState& state = context.state;
    AddContext add{state.vault,     context.services.prompts, context.services.progress,
                   state.changeLog, state.filters,            state.list.shownCategory(),
                   state.list.filterOn()};
    AddOutcome outcome;
    addFile(add, outcome, path, description, category, refreshCategories);
    // A file that stored nothing and changed no categories leaves the list and the window
    // untouched.
    if (!outcome.items.empty() || outcome.categoriesChanged) {
        state.list.applyAdded(context.services, outcome);
        if (context.listChanged) context.listChanged();
    }
    return outcome;
}

}  // namespace

void dropFiles(FolderLoadContext& context, const std::vector<std::string>& dropped) {
    Prompts& prompts = context.services.prompts;
    MainState& state = context.state;
    if (state.vault.path.empty()) {
        showError(prompts, "Please open a Vault first.      ");
        return;
    }
    std::vector<std::string> paths;
    // Empty entries are dropped before counting, so a drop of one real path and one empty one
    // takes the single-path route.
    for (const std::string& path : dropped)
        if (!path.empty()) paths.push_back(path);

    if (paths.empty()) {
        showError(prompts, "Please drag and drop the folder(s) and/or file(s) you want to add by using Windows "
                           "Explorer.      ");
        return;
    }
    if (paths.size() == 1) {
        const std::string& path = paths.front();
        if (isFolder(path))
            askToAddFolder(context, path);
        else if (askYesNo(prompts, "Do you want to add file: " + path))
            addDroppedFile(context, path, {}, {}, false);
        return;
    }

    std::string description;
    std::string category;
    bool refresh = false;
    // A folder anywhere among the paths skips the shared description and category question; each
    // file is then added with empty ones.
    const bool anyFolder = std::any_of(paths.begin(), paths.end(), isFolder);
    if (!anyFolder && askYesNo(prompts, "Do you want to specify the same description and/or category for all?     ")) {
        description = askDescription(prompts);
        const CategoryChoice choice = chooseCategory(prompts, state.vault.connection.get(), "");
        // Cancelling the category choice stores the files under "none" rather than leaving the
        // category empty.
        category = choice.chosen ? choice.category : "none";
        refresh = choice.tableChanged;
        // The list's categories are refilled before any file is added, since the chosen category
        // may be new to the table.
        if (refresh) {
            state.list.refillCategories(state.vault.connection.get());
            if (context.listChanged) context.listChanged();
        }
    }
    // As the Add button does, the common log row names the files that were stored.
    std::string storedPaths;
    for (const std::string& path : paths) {
        if (isFolder(path)) {
            askToAddFolder(context, path);
        } else if (!addDroppedFile(context, path, description, category, refresh).items.empty()) {
            storedPaths += (storedPaths.empty() ? "" : ",") + path;
        }
    }
    // The row is written only with a shared description and at least one stored file. For example,
    // dropping a.txt and b.txt where only b.txt was stored writes "Added: b.txt".
    if (!description.empty() && !storedPaths.empty()) state.changeLog.write(state.vault, "Added: " + storedPaths);
}

}  // namespace arkelon
