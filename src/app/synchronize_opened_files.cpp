/*
 * Brings working copies in the Edit folder back into the open vault as new revisions.
 * synchronizeCopies walks a list of item names with a progress bar and an Escape check. For each
 * name, compareWorkingCopy checksums the copy and packs and stores it only when no revision of
 * that item already has the same checksum. The callers take the names from state.openedItems or
 * from changed copies of this vault, show the log, and name the changed copies that remain.
 */
#include "app/synchronize_opened_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>

#include "app/item_retrieval.h"
#include "app/main_state.h"
#include "core/common/reason.h"
#include "core/common/vault_date.h"
#include "core/ops/sync_log.h"
#include "core/ops/sync_store.h"
#include "core/ops/working_copy.h"
#include "core/pack/checksum.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/ports/result_log.h"
#include "core/settings/program_folders.h"
#include "core/store/revisions.h"

namespace arkelon {

namespace {

// Outcome of one copy: text is its log line, ok turns false after a failure, and added is true
// only when a new revision was stored.
struct CopyResult {
    std::string text;  // "same" when the vault already holds this content
    bool ok = true;
    bool added = false;
};

CopyResult failed(std::string text) { return {std::move(text), false}; }

// Totals of one run: allWell turns false after any failed copy or a cancel, and added turns true
// once any revision was stored.
struct CopiesRun {
    SyncLog log;
    bool allWell = true;
    bool added = false;
};

// A copy whose record names another item or another vault counts as same and is left alone. An
// item with no revision, an unreadable copy, a failed stat or a refused pack is a failure.
CopyResult compareWorkingCopy(sqlite3* db, const std::string& vaultPath, const std::string& name,
                              const std::string& editFolder, const std::vector<std::string>& filters, Prompts& prompts,
                              Progress& progress) {
    const std::string fileName = shortName(name);
    const std::optional<WorkingCopy> record = recordedCopy(editFolder, fileName);
    // The copy under this file name is another item's, or another vault's: not this one's to store.
    if (record && (record->item != name || !cameFrom(*record, vaultPath))) return {"same", true};
    const int64_t latest = latestRevision(db, name);
    if (latest == 0) return failed(notInVaultLine(name));
    const std::string copy = editFolder + fileName;
    const std::optional<StoredRevision> stored = storedRevision(db, name, latest);
    const FileCrc disk = fileChecksum(copy);
    if (disk.error != 0) return failed(syncFailedLine(systemErrorText(disk.error), name));
    // A zero checksum ends here with an ok result, empty text and no mark on the record.
    if (disk.crc == 0) return {};
    CopyResult result{"same", true};
    // Packing runs only when no stored revision of the item has this checksum; otherwise the copy
    // counts as same.
    if (!findSameChecksum(db, name, {checksumText(disk)})) {
        struct stat info {};
        if (::stat(copy.c_str(), &info) != 0) return failed(syncFailedLine(systemErrorText(errno), copy));
        const std::string date = vaultDateText(info.st_mtime);
        PackResult packing = packFileOrReason(copy, filters, &progress);
        if (!packing.packed) {
            showError(prompts, paddedText(packing.refusal));
            return failed(fileInUseLine(copy));
        }
        // The new revision takes the category of the latest stored revision, or none when that
        // revision is not found.
        const StoreFileResult outcome =
            storeSyncedFile(db, {name, date, std::move(*packing.packed)}, stored ? stored->category : std::string(),
                            SameAs::AnyRevision);
        // Unchanged keeps same; Stored is ok and added; any other status is logged as a failure.
        if (outcome.status != StoreStatus::Unchanged) {
            const bool added = outcome.status == StoreStatus::Stored;
            result = {storedLine(outcome, name), added, added};
        }
    }
    // The record is marked only after a success; a copy with no record is compared but never
    // marked.
    if (result.ok && record) markSynchronized(editFolder, *record);
    return result;
}

// The bar runs from 0 to the count of names and stands at k while item k is compared. With 3 names
// it shows 0, 1 and 2, then is reset to 0.
CopiesRun synchronizeCopies(MainState& state, ListServices& services, const std::vector<std::string>& names) {
    Prompts& prompts = services.prompts;
    Progress& progress = services.progress;
    progress.showBar(true);
    progress.setRange(0, static_cast<int>(names.size()));
    progress.setStatus("Synchronizing Vault - Press ESC key to cancel...");
    progress.repaint();
    progress.hold(std::chrono::milliseconds(100));

    CopiesRun run;
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        progress.setPosition(static_cast<int>(k));
        progress.setStatus("Synchronizing " + shortName(name));
        progress.repaint();
        const CopyResult result = compareWorkingCopy(state.vault.connection.get(), state.vault.path, name,
                                                     services.folders.edit(), services.filters, prompts, progress);
        // Same results leave no line, so a run where every copy is the same has an empty log and
        // shows none.
        if (result.text != "same") run.log.push_back(result.text);
        if (!result.ok) run.allWell = false;
        if (result.added) run.added = true;
        // Cancel is checked after each item, so the item in hand is finished first. A cancel
        // counts as not all well, so the Edit folder is not emptied.
        if (userCancelled(progress, prompts)) {
            run.allWell = false;
            break;
        }
    }
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    progress.repaint();
    return run;
}

// One line per copy, each followed by the vault it came from when `withVault`.
std::string copiesText(const std::vector<WorkingCopy>& copies, bool withVault) {
    // Example: a copy at /e/a.txt from vault /v/x gives its path line, then "    from vault /v/x"
    // on the next line.
    std::string text;
    for (const WorkingCopy& copy : copies)
        text += copy.path + "     \n" + (withVault ? "    from vault " + copy.vault + "     \n" : "");
    return text;
}

// Nothing is lost: the user learns where edits that no vault holds are waiting.
void tellKeptCopies(const std::vector<WorkingCopy>& kept, Prompts& prompts) {
    if (kept.empty()) return;
    showInformation(prompts,
                    "These working copies hold changes that are not stored in their vault and were kept:     \n\n" +
                        copiesText(kept, true) +
                        "\nThey are offered for synchronizing when their vault is opened again.     ");
}

std::vector<WorkingCopy> copiesFrom(const std::vector<WorkingCopy>& copies, const std::string& vaultPath) {
    std::vector<WorkingCopy> from;
    for (const WorkingCopy& copy : copies)
        if (cameFrom(copy, vaultPath)) from.push_back(copy);
    return from;
}

// The list again from the same connection's file, as after a new sort: the new revisions show.
void reloadList(MainState& state, ListServices& services) {
    // The filter is cleared first so the reloaded list and its counts cover every item.
    state.list.clearFilter();
    services.vault.connection.close();
    state.list.load(services, true, false, false);
    state.list.refillCategories(services.vault.connection.get());
    state.list.count(services.vault.connection.get());
}

// `emptyEdit`: the copies that hold no changes leave the Edit folder afterwards when nothing
// failed.
bool synchronizeOpened(MainState& state, ListServices& services, ResultLog& resultLog, bool emptyEdit) {
    if (state.openedItems.empty()) return false;
    const std::string edit = services.folders.edit();
    // Without their vault the copies can only be kept, never stored elsewhere.
    if (!state.vault.open || !askYesNo(services.prompts, "Do you want to synchronize all opened files?     ")) {
        tellKeptCopies(copiesHoldingChanges(edit), services.prompts);
        return false;
    }
    const CopiesRun run = synchronizeCopies(state, services, state.openedItems);
    if (!run.log.empty()) resultLog.show(std::string(kSyncLogCaption), run.log);
    // The Edit folder is emptied only when asked and every copy went well. The user is then told
    // what emptyEditFolder leaves, or else every changed copy.
    tellKeptCopies(run.allWell && emptyEdit ? emptyEditFolder(edit) : copiesHoldingChanges(edit), services.prompts);
    return run.allWell;
}

}  // namespace

// Kept copies are named once: here when nothing was opened, otherwise in synchronizeOpened.
bool synchronizeOpenedFiles(MainState& state, ListServices& services, ResultLog& resultLog) {
    // Copies kept from earlier are named at every closing until their vault has them.
    if (state.openedItems.empty()) tellKeptCopies(copiesHoldingChanges(services.folders.edit()), services.prompts);
    return synchronizeOpened(state, services, resultLog, true);
}

// The copies stay: an application may still have one open, and what it saves later is an
// edit of its own, kept and offered when the vault opens again.
void synchronizeBeforeSwitch(MainState& state, ListServices& services, ResultLog& resultLog) {
    synchronizeOpened(state, services, resultLog, false);
    // Cleared even after a decline or a failure; changed copies still in the Edit folder come back
    // through synchronizeLeftCopies.
    state.openedItems.clear();
}

bool synchronizeLeftCopies(MainState& state, ListServices& services, ResultLog& resultLog) {
    if (!state.vault.open) return false;
    const std::string edit = services.folders.edit();
    const std::vector<WorkingCopy> left = copiesFrom(copiesHoldingChanges(edit), state.vault.path);
    if (left.empty()) return false;
    std::vector<std::string> names;
    for (const WorkingCopy& copy : left) names.push_back(copy.item);
    const std::string question =
        "Working copies of items of this vault hold changes that are not stored in it:     \n\n" +
        copiesText(left, false) + "\nDo you want to synchronize them now?     ";
    if (!askYesNo(services.prompts, question)) {
        // Declined copies join the opened items, so closing or switching asks about them again.
        for (const std::string& name : names) rememberOpenedItem(state.openedItems, name);
        return false;
    }
    const CopiesRun run = synchronizeCopies(state, services, names);
    if (!run.log.empty()) resultLog.show(std::string(kSyncLogCaption), run.log);
    // Copies still changed after the run, such as failed or cancelled ones, are named to the user.
    tellKeptCopies(copiesFrom(copiesHoldingChanges(edit), state.vault.path), services.prompts);
    if (run.added) reloadList(state, services);
    // Returns whether revisions were added, not whether every copy went well.
    return run.added;
}

}  // namespace arkelon
