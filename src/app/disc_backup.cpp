#include "app/disc_backup.h"

#include <algorithm>
#include <string>

#include "app/item_list.h"
#include "app/main_state.h"
#include "core/crypto/vault_encryption.h"
#include "core/ops/vault_backup.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/settings/program_folders.h"
#include "core/store/statement.h"

namespace arkelon {

namespace {

// The copy taken on the open vault and checked, with the status line and bar meanwhile.
BackupCopy copyForDisc(MainState& state, Progress& progress, const std::string& backup) {
    progress.setWaitCursor(true);
    progress.showBar(true);
    progress.setStatus("Verifying Vault Items - Please wait...");
    progress.repaint();
    const auto workers = static_cast<unsigned>(std::clamp(state.boost, 1, 10));
    BackupCopy copy = makeBackupCopy(state.vault, backup, workers, [&progress](size_t checked, size_t total) {
        progress.setRange(0, static_cast<int>(total));
        progress.setPosition(static_cast<int>(checked));
        progress.repaint();
    });
    progress.showBar(false);
    progress.setPosition(0);
    progress.setStatus("");
    progress.setWaitCursor(false);
    return copy;
}

// A copy that cannot go onto the disc; the vault stays open as it was.
void refuseCopy(Prompts& prompts, const BackupCopy& copy, const std::string& vaultPath) {
    switch (copy.status) {
        case BackupCopyStatus::NotCopied: return showError(prompts, kNoSpaceForBackup);
        case BackupCopyStatus::InUse: return showError(prompts, vaultInUseText(vaultPath));
        case BackupCopyStatus::Unsound: {
            std::string text = paddedText(copy.reason);
            // The first findings and the summary; the Verify command lists them all.
            const size_t count = copy.faults.size();
            for (size_t k = 0; k < count; ++k)
                if (k < 5 || k + 1 == count) text += "\n" + copy.faults[k];
            return showError(prompts, text);
        }
        case BackupCopyStatus::Copied: break;
    }
}

}  // namespace

bool backupVaultToDisc(MainState& state, ListServices& services, const RunDiscDialog& runDialog) {
    if (services.tip) services.tip(kBackupTip);
    Prompts& prompts = services.prompts;
    if (state.vault.path.empty() ||
        !askYesNo(prompts, "Do you want to backup your vault to a CD or a DVD?     "))
        return false;
    const std::string backup = services.folders.backup();
    ensureFolder(backup);
    emptyFolder(backup);

    // Copied while the vault stays open: its read lock keeps other programs from changing it
    // meanwhile, and a secure vault's copy is its enciphered file.
    const BackupCopy copy = copyForDisc(state, services.progress, backup);
    if (copy.status != BackupCopyStatus::Copied) {
        refuseCopy(prompts, copy, state.vault.path);
        return false;
    }

    // No "Close" record: the vault is only let go for the copy; a secure vault's key is asked
    // for again.
    state.list.clearFilter();
    closeVault(state.vault, VaultHooks{});
    forgetVaultKey(state.vault);
    state.list.loadVault(services);
    showInformation(prompts, "Turn your CD/DVD burner on and insert a CD or a DVD disk now.       ");
    runDialog(copy.path);
    emptyFolder(backup);
    return true;
}

}  // namespace arkelon
