/*
 * Turns list rows and item keys into files on disk. Extract writes an item to a folder the user
 * picks. Open writes it to a recorded working copy in the Edit folder and starts its application.
 * Restore writes it back to the path stored as its name, and Restore All does that for every
 * distinct item through a background run. Each single-item command resolves the row, parses its
 * row key, keeps the wait cursor on only for the database write, and reports failure using the
 * write's reason. The shared context supplies the list, the open vault, the prompt and progress
 * services, and the window state where opened items are remembered.
 */
#include "app/item_retrieval.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unordered_set>

#include "app/associated_app.h"
#include "app/voice_tip.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/ops/item_write.h"
#include "core/ops/restore_run.h"
#include "core/ops/working_copy.h"
#include "core/pack/checksum.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/result_log.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"
#include "core/store/revisions.h"

namespace arkelon {

namespace {

// Uses the error_code overload, so a path that cannot be checked counts as absent instead of
// throwing.
bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The error text is the headline plus the short name on one line, with the write's reason on the
// next.
std::string failureText(const std::string& what, const std::string& name, const ItemWrite& write) {
    return what + name + ".     \n" + write.reason;
}

}  // namespace

ItemRetrieval::ItemRetrieval(ItemCommandContext context, OpenWithApp& apps, ResultLog& log)
    : context_(context), apps_(apps), log_(log) {}

// Linear scan with ASCII lowercasing, so the first spelling seen is kept: once "Report.TXT" is
// stored, "report.txt" is not added again.
void rememberOpenedItem(std::vector<std::string>& openedItems, const std::string& name) {
    const std::string lower = asciiLower(name);
    for (const std::string& opened : openedItems)
        if (asciiLower(opened) == lower) return;
    openedItems.push_back(name);
}

void ItemRetrieval::extract(int row) {
    voiceTip(context_.services.folders, context_.speech,
             "This should be used to extract your vault item to any folder on your PC.");
    extractRow(row);
}

void ItemRetrieval::extractRow(int row) {
    // An index with no row ends the command without any message.
    const RowRef item = rowAt(context_.state.list, row);
    if (!item) return;
    Prompts& prompts = context_.services.prompts;
    Progress& progress = context_.services.progress;
    const auto chosen = prompts.chooseFolder({"Select Folder To Extract File To...", {}, {}, {}});
    if (!chosen || chosen->empty()) return;
    const std::string folder = withTrailingSeparator(*chosen);
    if (fileExists(folder + item->fileName) &&
        !askYesNo(prompts, item->fileName + " file exists. Do you want to replace it?    \nLocation: " + folder + "     "))
        return;
    const auto key = parseRowKey(item->rowKey);
    // The key's short name is the file actually written; the displayed file name stands in only
    // for the error text when the key cannot be parsed.
    const std::string name = key ? shortName(key->name) : item->fileName;
    const std::string target = folder + name;
    if (!key) {
        showError(prompts, "Unable to extract: " + name + ".     ");
        return;
    }
    progress.setWaitCursor(true);
    // The wait cursor covers only the database write and is off again before any error or question
    // appears.
    const ItemWrite written = writeItemToFile(context_.state.vault.connection.get(), *key, target, progress);
    progress.setWaitCursor(false);
    if (!written) {
        showError(prompts, failureText("Unable to extract: ", name, written));
        return;
    }
    if (askYesNo(prompts, name + " was extracted successfully.     \nDo you want to open it now?     "))
        openWithAssociatedApp(apps_, prompts, target);
}

void ItemRetrieval::open(const std::vector<int>& rows) {
    // Rows are handled in the order given; a missing row is skipped, and a bad key shows its error
    // without stopping the remaining rows.
    for (const int row : rows) {
        const RowRef item = rowAt(context_.state.list, row);
        if (!item) continue;
        const auto key = parseRowKey(item->rowKey);
        if (!key) {
            showError(context_.services.prompts, "Unable to extract: " + item->fileName + ".     ");
            continue;
        }
        openForEditing(*key);
    }
}

void ItemRetrieval::openForEditing(const ItemKey& key) {
    Prompts& prompts = context_.services.prompts;
    Progress& progress = context_.services.progress;
    const std::string edit = context_.services.folders.edit();
    const std::string fileName = shortName(key.name);
    // The working copy is named by the item's short name alone, which is why same-named items meet
    // in one file.
    const std::string workingCopy = edit + fileName;
    const std::string& vaultPath = context_.state.vault.path;
    // Two items with the same file name share one working copy: the later one wins, unless
    // the copy holds changes that no vault has yet.
    if (const auto existing = recordedCopy(edit, fileName); existing && holdsChanges(*existing)) {
        // The same item from the same vault reopens the existing copy as it is, keeping its
        // unstored changes; anything else is refused and nothing is overwritten.
        if (existing->item == key.name && cameFrom(*existing, vaultPath)) {
            rememberOpenedItem(context_.state.openedItems, key.name);
            openWithAssociatedApp(apps_, prompts, workingCopy);
        } else {
            showError(prompts, "Unable to extract: " + fileName + ".     \nThe working copy " + workingCopy +
                                   " holds changes not yet stored in vault " + existing->vault + ".     ");
        }
        return;
    }
    progress.setWaitCursor(true);
    sqlite3* db = context_.state.vault.connection.get();
    // With no recorded copy holding changes, the item is written over whatever sits at the working
    // copy path.
    ItemWrite written = writeItemToFile(db, key, workingCopy, progress);
    // Where the copy came from is on disk before anyone can edit it.
    if (written) {
        // The record pairs the vault's identity and the item name with the checksum of the file
        // exactly as written, before any application gets it.
        const WorkingCopy copy{workingCopy, vaultIdentity(vaultPath), key.name,
                               checksumText(fileChecksum(workingCopy))};
        // A failed record turns the outcome into a failed write carrying the system error text, so
        // the copy is reported and not opened.
        if (const int error = recordWorkingCopy(edit, copy); error != 0) written = {false, systemErrorText(error)};
    }
    progress.setWaitCursor(false);
    if (!written) {
        showError(prompts, failureText("Unable to extract: ", fileName, written));
        return;
    }
    // Remembered only after both the write and the record succeeded.
    rememberOpenedItem(context_.state.openedItems, key.name);
    openWithAssociatedApp(apps_, prompts, workingCopy);
}

void ItemRetrieval::restore(int row) {
    voiceTip(context_.services.folders, context_.speech,
             "This should be used to restore your vault item to its original folder on your PC.");
    restoreRow(row);
}

void ItemRetrieval::restoreRow(int row) {
    const RowRef item = rowAt(context_.state.list, row);
    if (!item) return;
    Prompts& prompts = context_.services.prompts;
    Progress& progress = context_.services.progress;
    sqlite3* db = context_.state.vault.connection.get();
    // The key's name is the stored source path; it serves as the existence check here and as the
    // write target below.
    const auto key = parseRowKey(item->rowKey);
    if (!key) {
        showError(prompts, "Unable to restore: " + item->fileName + ".     ");
        return;
    }
    // Items with no recorded source file have nowhere to go back to, so the user is pointed to
    // Extract instead.
    if (!hasSourceFile(db, key->name)) {
        showError(prompts,
                  "Screenshots and Scanned Items directly into your vault can not be restored.     \n"
                  "This is because these files were never stored on your PC.     \n\n"
                  "Use the \"Extract\" button to extract it to any folder on your PC instead.     ");
        return;
    }
    if (fileExists(key->name) && !askYesNo(prompts, item->fileName + " file exists. Do you want to replace it?     "))
        return;
    progress.setWaitCursor(true);
    const ItemWrite written = writeItemToSource(db, *key, progress);
    progress.setWaitCursor(false);
    const std::string name = shortName(key->name);
    if (!written) {
        showError(prompts, failureText("Unable to restore: ", name, written));
        return;
    }
    if (askYesNo(prompts, name + " was restored successfully.     \nDo you want to open it now?     "))
        openWithAssociatedApp(apps_, prompts, key->name);
}

bool ItemRetrieval::restoreAll() {
    Prompts& prompts = context_.services.prompts;
    Progress& progress = context_.services.progress;
    ItemList& list = context_.state.list;
    voiceTip(context_.services.folders, context_.speech,
             "This should be used to restore your PC files using your vault items. In all restore cases the latest "
             "revision of the vault item is used.");
    if (!askYesNo(prompts, "Restore will replace your PC files with your vault items. Do you want to continue?     "))
        return false;
    // Every item is restored, whatever the list shows now.
    const bool refilled = list.filterOn() || list.categoryIndex() != 0;
    if (refilled) list.showEveryCachedRow();

    progress.setStatus("Verifying Vault Items - Please wait...");
    progress.repaint();
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    // Row keys shrink to distinct item names in first-seen order, so rows "a.txt|1" and "a.txt|2"
    // give the single name "a.txt"; unparseable keys are dropped.
    for (const RowRef& row : list.rows())
        if (const auto key = parseRowKey(row->rowKey); key && seen.insert(key->name).second) names.push_back(key->name);
    // With nothing to restore, no run starts, but a refilled list still needs showing.
    if (names.empty()) {
        progress.setStatus("");
        return refilled;
    }

    const int total = static_cast<int>(names.size());
    progress.setRange(0, total);
    progress.showBar(true);
    progress.setStatus("Restoring PC Files From Vault - Press ESC key to cancel...");
    progress.repaint();
    progress.hold(std::chrono::milliseconds(100));
    // The workers keep as close to what the window shows as there are of them, so that Escape
    // stops the restore between files.
    RestoreSettings settings{context_.state.vault.path, static_cast<unsigned>(std::clamp(context_.state.boost, 1, 10))};
    settings.lookahead = settings.workers;
    RestoreRun run(settings, names);
    size_t shown = 0;
    bool ended = false;
    bool cancelled = false;
    while (!ended) {
        // Until cancelled, the wait passes how many results the window has shown; after cancelling
        // it only waits for the run to end.
        ended = cancelled ? run.wait(std::chrono::milliseconds(100)) : run.wait(std::chrono::milliseconds(100), shown);
        // Each newly finished result is shown in order and Escape is checked once per result;
        // acknowledging shown + 1 lets the run move past that file, while cancel stops it.
        for (const size_t done = run.finished(); !cancelled && shown < done; ++shown) {
            progress.setPosition(static_cast<int>(shown));
            progress.setStatus("Restoring " + std::to_string(shown) + " ( " + shortName(names[shown]) +
                               " ) from a list of " + std::to_string(total) + "...");
            progress.repaint();
            cancelled = userCancelled(progress, prompts);
            if (cancelled)
                run.cancel();
            else
                run.acknowledge(shown + 1);
        }
    }
    std::vector<std::string> failures;
    for (size_t i = 0; i < names.size(); ++i) {
        // Only Failed and NotAPath results are logged; an empty slot, such as a file never reached
        // after cancelling, goes unreported, as does any other status.
        const std::optional<RestoreResult>& result = run.results()[i];
        if (result && (result->status == RestoreStatus::Failed || result->status == RestoreStatus::NotAPath))
            failures.push_back("Unable to restore: " + names[i] + ". " + result->reason);
    }
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    // The change log gets its entry whether the run finished, partly failed or was cancelled.
    context_.state.changeLog.write(context_.state.vault, "Restored");
    if (failures.empty())
        showInformation(prompts, "All PC files were restored successfully.     ");
    else
        log_.show("Arkelon Restore Log", failures);
    return refilled;
}

}  // namespace arkelon
