/*
 * Collects the files of a folder and hands them to runBulkLoad. addFolderToVault asks for a folder
 * and refuses a root folder by clearing the path, so addFolder returns at once. addFolder asks
 * about subfolders, walks the tree with throttled progress, and turns each unreadable folder into
 * a log line. It then either reports that nothing was found or starts the bulk load with those
 * lines already in its log.
 */
#include "app/add_folder.h"

#include <chrono>

#include "app/bulk_load.h"
#include "app/item_list.h"
#include "core/common/path_rules.h"
#include "core/ops/folder_walk.h"
#include "core/ops/load_log.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/result_log.h"

namespace arkelon {

namespace {

using Clock = std::chrono::steady_clock;

// The status text changes for every file found, but a repaint happens at most once per interval;
// files found 10 ms apart repaint about every fourth file.
constexpr auto kRepaintInterval = std::chrono::milliseconds(40);

// The files to load, with a line for every folder that could not be read.
FolderFiles collect(FolderLoadContext& context, const std::string& path, bool subfolders) {
    Progress& progress = context.services.progress;
    progress.setWaitCursor(true);
    auto lastPaint = Clock::now();
    FolderFiles collected = collectFolderFiles(path, subfolders, [&](const std::string& file) {
        progress.setStatus("Collecting Files: " + shortName(file));
        if (Clock::now() - lastPaint < kRepaintInterval) return;
        progress.repaint();
        lastPaint = Clock::now();
    });
    progress.setStatus("");
    progress.setWaitCursor(false);
    return collected;
}

}  // namespace

void addFolderToVault(FolderLoadContext& context) {
    Prompts& prompts = context.services.prompts;
    std::optional<std::string> chosen = prompts.chooseFolder({"Select Folder To Add...", {}, {}, {}});
    if (!chosen) return;
    std::string path = std::move(*chosen);
    // Clearing the path makes the addFolder call below return without asking anything.
    if (isRootFolder(path)) {
        showError(prompts, "Please select only folders and not drives.     \nFor drives, use \"Darar Uvid\" instead.     ");
        path.clear();
    }
    addFolder(context, path);
}

void addFolder(FolderLoadContext& context, const std::string& path) {
    if (path.empty()) return;
    Prompts& prompts = context.services.prompts;
    const bool subfolders = askYesNo(prompts, "Do you want to add all subfolders as well?     ");
    const FolderFiles collected = collect(context, path, subfolders);
    std::vector<std::string> log;
    for (const UnreadableFolder& folder : collected.unreadable) log.push_back(unreadableFolderLine(folder));
    // With no files, an empty log means the folder really was empty; otherwise the
    // unreadable-folder lines are shown instead of the error.
    if (collected.files.empty()) {
        if (log.empty())
            showError(prompts, path + " is empty.     ");
        else
            context.resultLog.show(std::string(kFolderLogCaption), log);
        return;
    }

    runBulkLoad(context, collected.files,
                {"Do you want to assign one category to all folder items?     ",
                 "Adding Folder To Vault - Press ESC key to cancel...", "Adding ", "Added Folder: " + path,
                 std::string(kFolderLogCaption), true},
                std::move(log));
}

}  // namespace arkelon
