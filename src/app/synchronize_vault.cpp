/*
 * Runs a full synchronize of the open vault: it asks first, resets any filter or category so every
 * item is listed, builds the name set from the list's rows, and passes it to compareItems with a
 * progress bar, error prompts and an Escape check. The log is shown on failure or cancel, or
 * offered after success. The vault is closed and loaded again when revisions were added.
 */
#include "app/synchronize_vault.h"

#include <chrono>

#include "app/main_state.h"
#include "app/voice_tip.h"
#include "core/ops/compare_items.h"
#include "core/ops/sync_store.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/ports/result_log.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"

namespace arkelon {

namespace {

// The window shows why a file could not be packed and asks before cancelling on Escape.
SyncReport windowReport(Prompts& prompts, Progress& progress) {
    // The lambdas hold references to prompts and progress, so the report lives only within the
    // synchronize call.
    return {&progress, [&prompts](const Reason& why) { showError(prompts, paddedText(why)); },
            [&prompts, &progress] { return userCancelled(progress, prompts); }, {}};
}

// A filtered list or a single category would leave items out of the run.
bool showEveryItem(ItemList& list, ListServices& services) {
    // True means the list was reset, which the caller reports as a change.
    if (!list.filterOn() && list.categoryIndex() == 0) return false;
    list.clearFilter();
    emptyFolder(services.folders.temp());
    // A copy with tip cleared shows category 0 without changing the caller's services.
    ListServices quiet = services;
    quiet.tip = nullptr;
    list.showCategory(quiet, 0);
    return true;
}

std::vector<std::string> namesShown(const ItemList& list) {
    std::vector<ItemKey> keys;
    keys.reserve(list.rows().size());
    // Rows whose key does not parse are left out of the set.
    for (const RowRef& row : list.rows())
        if (auto key = parseRowKey(row->rowKey)) keys.push_back(std::move(*key));
    return syncSet(keys);
}

void reloadVault(MainState& state, ListServices& services) {
    state.list.clearFilter();
    services.progress.setStatus("Removing Cached Data - Please wait...");
    state.list.clear();
    emptyFolder(services.folders.temp());
    // The vault is closed first; the encryptOnClose hook, when one is set, runs on it next, and
    // only then is the vault loaded again.
    closeVault(state.vault, services.hooks);
    if (services.hooks.encryptOnClose) services.hooks.encryptOnClose(state.vault);
    services.progress.setStatus("");
    state.list.loadVault(services);
}

}  // namespace

bool synchronizeVault(MainState& state, ListServices& services, Speech& speech, ResultLog& resultLog) {
    voiceTip(services.folders, speech,
             "This should be used to synchronize your vault items with their source files on your PC.");
    Prompts& prompts = services.prompts;
    Progress& progress = services.progress;
    if (!askYesNo(prompts, "Synchronize will verify and update your entire vault.      \nDo you want to continue?"))
        return false;
    progress.setWaitCursor(true);
    bool changed = showEveryItem(state.list, services);

    progress.setStatus("Verifying Vault Items - Please wait...");
    progress.repaint();
    const std::vector<std::string> names = namesShown(state.list);
    // An empty name set ends the run here; the result is still true when the list was reset.
    if (names.empty()) {
        progress.setStatus("");
        progress.setWaitCursor(false);
        return changed;
    }
    progress.showBar(true);
    progress.setRange(0, static_cast<int>(names.size()));
    progress.setStatus("Synchronizing Vault - Press ESC key to cancel...");
    progress.repaint();
    progress.hold(std::chrono::milliseconds(100));

    SyncLog log{syncHeaderLine(state.vault.path)};
    const SyncCounts counts = compareItems(state.vault.connection, state.vault.path, names, services.filters,
                                           windowReport(prompts, progress), log);
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");

    // A cancelled run did not synchronize everything: it shows what it did instead of
    // claiming success.
    if (counts.failures > 0 || counts.cancelled) {
        resultLog.show(std::string(kSyncLogCaption), log);
    } else {
        // The change log records a synchronize only when nothing failed and nothing was cancelled.
        state.changeLog.write(state.vault, "Synchronized");
        if (askYesNo(prompts, "All vault items were synchronized successfully.     \nDo you want to see results?     "))
            resultLog.show(std::string(kSyncLogCaption), log);
    }
    if (counts.added > 0) {
        reloadVault(state, services);
        changed = true;
    }
    progress.setWaitCursor(false);
    return changed;
}

}  // namespace arkelon
