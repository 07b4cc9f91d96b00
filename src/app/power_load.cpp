/*
 * Chains the Find Files dialog, the search result list and the bulk load; any step that closes
 * without a result ends the command.
 */
#include "app/power_load.h"

#include "app/bulk_load.h"
#include "app/item_list.h"
#include "core/ops/load_log.h"

namespace arkelon {

void powerLoad(FolderLoadContext& context, const PowerLoadDialogs& dialogs) {
    if (context.services.tip)
        context.services.tip(
            "This should be used to load multiple files from multiple folders in your vault based on your custom "
            "search criteria.");
    const std::optional<FoundFiles> found = dialogs.findFiles();
    // With no hits, neither the list nor the load opens.
    if (!found || found->files.empty()) return;
    const auto kept = dialogs.pathList(pathListSettings(PathListMode::SearchResults, found->files));
    if (!kept) return;
    std::vector<std::string> log;
    // Folders the search could not read start the log, ahead of anything the load adds.
    for (const UnreadableFolder& folder : found->unreadable) log.push_back(unreadableFolderLine(folder));
    runBulkLoad(context, kept->rows,
                {"Do you want to assign one category to all found items?     ",
                 "Loading Files Into Vault - Press ESC key to cancel...", "Loading ", "Darar Uvid",
                 std::string(kSearchLogCaption), false, true},
                std::move(log));
}

}  // namespace arkelon
