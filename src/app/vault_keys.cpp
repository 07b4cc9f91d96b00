/*
 * Wraps the core's secure-vault conversions with the key prompts they need. addVaultEncryption
 * stores two lambdas in VaultHooks that capture prompts and progress by reference, so both must
 * outlive the hooks. openSecure asks for the key once and hands it to openSecureVault.
 * encryptOnClose asks for a new key twice before converting the file.
 */
#include "app/vault_keys.h"

#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/new_key.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"

namespace arkelon {

std::optional<std::string> askKey(Prompts& prompts, std::string caption) {
    TextEntryRequest request;
    request.caption = std::move(caption);
    request.mode = TextEntryMode::Password;
    std::optional<EnteredText> entered = prompts.enterText(request);
    if (!entered) return std::nullopt;
    return std::move(entered->text);
}

std::optional<std::string> askNewVaultKey(Prompts& prompts) {
    return askNewKey([&prompts](bool again) { return askKey(prompts, again ? "Confirm Encryption Key" : "Enter Encryption Key"); },
                     [&prompts] { showError(prompts, kKeysDiffer); });
}

ConfirmLeftPlain askLeftPlain(Prompts& prompts) {
    return [&prompts](const Reason& question) { return askYesNo(prompts, paddedText(question)); };
}

void encryptOnClose(OpenVault& vault, Prompts& prompts, Progress& progress) {
    // Nothing is asked when there is no vault path, when the vault is not marked secure, or when
    // forgetVaultKey returns true; only the remaining case goes on to the conversion.
    if (vault.path.empty() || !vault.secure || forgetVaultKey(vault)) return;
    std::optional<std::string> key = askNewVaultKey(prompts);
    if (!key) return;
    showInformation(prompts, std::string(fileNamePart(vault.path)) +
                                 " is about to be encrypted with the key you typed.     \n"
                                 "Please write it down now! Encrypted vaults can NOT be opened without keys.     ");
    progress.setWaitCursor(true);
    progress.setStatus("Encrypting Current Vault - Please wait...");
    progress.repaint();
    const Outcome encrypted = encryptVaultFile(vault.path, *key, progress);
    // The key is wiped right after the conversion, whether it succeeded or not, and before any box
    // is shown.
    wipeSecret(*key);
    showOutcome(prompts, encrypted);
    if (encrypted) showInformation(prompts, "The current vault was encrypted successfully.     ");
}

void addVaultEncryption(VaultHooks& hooks, Prompts& prompts, Progress& progress) {
    hooks.openSecure = [&prompts, &progress](OpenVault& vault) {
        std::optional<std::string> key = askKey(prompts);
        // Cancelling the key prompt returns failedWith() without ever calling openSecureVault.
        if (!key) return failedWith();
        return openSecureVault(vault, std::move(*key), progress, askLeftPlain(prompts));
    };
    hooks.encryptOnClose = [&prompts, &progress](OpenVault& vault) { encryptOnClose(vault, prompts, progress); };
}

}  // namespace arkelon
