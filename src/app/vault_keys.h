#pragma once
// The window's side of secure vaults: asking for keys around the conversions of the core.
#include <optional>
#include <string>

#include "core/crypto/vault_encryption.h"

namespace arkelon {

class Prompts;
class Progress;

// The typed key, or nothing when the user cancelled.
std::optional<std::string> askKey(Prompts& prompts, std::string caption = "Enter Encryption Key");

// A new key, typed twice until both agree; nothing when the user cancelled.
std::optional<std::string> askNewVaultKey(Prompts& prompts);

// Asks whether to encrypt a vault left plain by an interrupted session.
ConfirmLeftPlain askLeftPlain(Prompts& prompts);

// Run after the vault's connection closed for good: forgets the key of a secure vault, or
// converts a plain vault whose secure flag is on, asking for the new key twice.
void encryptOnClose(OpenVault& vault, Prompts& prompts, Progress& progress);

// Fills the secure-vault call points of the open and close sequences.
void addVaultEncryption(VaultHooks& hooks, Prompts& prompts, Progress& progress);

}  // namespace arkelon
