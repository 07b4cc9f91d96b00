#include "app/disc_backup.h"

#include "app/item_list.h"
#include "app/main_state.h"
#include "core/crypto/vault_encryption.h"
#include "core/ops/vault_backup.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"

namespace arkelon {

bool backupVaultToDisc(MainState& state, ListServices& services, const RunDiscDialog& runDialog) {
    if (services.tip) services.tip(kBackupTip);
    Prompts& prompts = services.prompts;
    if (state.vault.path.empty() ||
        !askYesNo(prompts, "Do you want to backup your vault to a CD or a DVD?     "))
        return false;
    const std::string backup = services.folders.backup();
    ensureFolder(backup);
    emptyFolder(backup);

    // No "Close" record: the vault is only let go for the copy. A secure vault is encrypted on
    // disk at every moment, so its bytes are copied as they are; its key is asked for again.
    state.list.clearFilter();
    closeVault(state.vault, VaultHooks{});
    forgetVaultKey(state.vault);
    std::string archive;
    const Outcome copied = copyVaultFile(state.vault.path, backup, archive);

    // Opened again whether or not the copy succeeded: a full disk must not leave the user
    // without the vault.
    state.list.loadVault(services);
    if (!copied) {
        showError(prompts, kNoSpaceForBackup);
        return true;
    }
    showInformation(prompts, "Turn your CD/DVD burner on and insert a CD or a DVD disk now.       ");
    runDialog(archive);
    emptyFolder(backup);
    return true;
}

}  // namespace arkelon
