#pragma once
// The window's secure-vault call points, asking through `prompts`.
#include "app/vault_keys.h"
#include "core/store/open_vault.h"

namespace arkelon::test {

inline VaultHooks encryptionHooks(Prompts& prompts, Progress& progress) {
    VaultHooks hooks;
    addVaultEncryption(hooks, prompts, progress);
    return hooks;
}

}  // namespace arkelon::test
