#include "app/synchronize_opened_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "app/main_state.h"
#include "core/common/reason.h"
#include "core/common/vault_date.h"
#include "core/ops/sync_log.h"
#include "core/ops/sync_store.h"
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

struct CopyResult {
    std::string text;  // "same" when the vault already holds this content
    bool ok = true;
};

CopyResult failed(std::string text) { return {std::move(text), false}; }

CopyResult compareWorkingCopy(sqlite3* db, const std::string& name, const std::string& editFolder,
                              const std::vector<std::string>& filters, Prompts& prompts, Progress& progress) {
    const int64_t latest = latestRevision(db, name);
    if (latest == 0) return failed(notInVaultLine(name));
    const std::string copy = editFolder + shortName(name);
    const std::optional<StoredRevision> stored = storedRevision(db, name, latest);
    const FileCrc disk = fileChecksum(copy);
    if (disk.error != 0) return failed(syncFailedLine(systemErrorText(disk.error), name));
    if (disk.crc == 0) return {};
    if (findSameChecksum(db, name, {checksumText(disk)})) return {"same", true};
    struct stat info {};
    if (::stat(copy.c_str(), &info) != 0) return failed(syncFailedLine(systemErrorText(errno), copy));
    const std::string date = vaultDateText(info.st_mtime);
    PackResult packing = packFileOrReason(copy, filters, &progress);
    if (!packing.packed) {
        showError(prompts, paddedText(packing.refusal));
        return failed(fileInUseLine(copy));
    }
    const StoreFileResult outcome = storeSyncedFile(db, {name, date, std::move(*packing.packed)},
                                                    stored ? stored->category : std::string(), SameAs::AnyRevision);
    if (outcome.status == StoreStatus::Unchanged) return {"same", true};
    return {storedLine(outcome, name), outcome.status == StoreStatus::Stored};
}

}  // namespace

bool synchronizeOpenedFiles(MainState& state, ListServices& services, ResultLog& resultLog) {
    if (state.openedItems.empty()) return false;
    Prompts& prompts = services.prompts;
    Progress& progress = services.progress;
    if (!askYesNo(prompts, "Do you want to synchronize all opened files?     ")) return false;
    progress.showBar(true);
    progress.setRange(0, static_cast<int>(state.openedItems.size()));
    progress.setStatus("Synchronizing Vault - Press ESC key to cancel...");
    progress.repaint();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    SyncLog log;
    bool allWell = true;
    for (size_t k = 0; k < state.openedItems.size(); ++k) {
        const std::string& name = state.openedItems[k];
        progress.setPosition(static_cast<int>(k));
        progress.setStatus("Synchronizing " + shortName(name));
        progress.repaint();
        const CopyResult result = compareWorkingCopy(state.vault.connection.get(), name, services.folders.edit(),
                                                     services.filters, prompts, progress);
        if (result.text != "same") log.push_back(result.text);
        if (!result.ok) allWell = false;
        if (userCancelled(progress, prompts)) {
            allWell = false;
            break;
        }
    }
    progress.setPosition(0);
    progress.showBar(false);
    progress.setStatus("");
    progress.repaint();

    if (!log.empty()) resultLog.show(std::string(kSyncLogCaption), log);
    if (allWell) emptyFolder(services.folders.edit());
    return allWell;
}

}  // namespace arkelon
