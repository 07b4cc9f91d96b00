#pragma once
// Secure vaults: converting a plain vault into one, opening one through the cipher, and the
// encryption step of closing. The .ddbs file is in the secure format at every moment: it is
// written whole beside its final name and renamed into place, and an open secure vault is
// used through the cipher layer (cipher_vfs.h), never deciphered into a file.
#include <string>
#include <string_view>

#include "core/store/open_vault.h"

namespace arkelon {

class Prompts;
class Progress;

// Keys are passed as typed (UTF-8); key_text.h makes them the cipher's bytes.
//
// Encrypts the file at `path`: in place for a path ending in "ddbs", otherwise into path + "s"
// after which the plain file is removed. A link is followed to the file it leads to, which is
// what is converted; the link then moves to its name + "s". True once the encrypted file is
// complete on disk.
bool encryptVaultFile(const std::string& path, std::string_view key, Prompts& prompts, Progress& progress);

// Opens the secure vault at vault.path through the cipher with `key` on vault.connection and
// validates it. A wrong key is told before SQLite touches the file, so it stays byte-identical.
bool decryptVaultFile(OpenVault& vault, std::string_view key, Prompts& prompts, Progress& progress);

// Run after the vault's connection closed for good: forgets the key of a secure vault, or
// converts a plain vault whose secure flag is on, asking for the new key.
void encryptOnClose(OpenVault& vault, Prompts& prompts, Progress& progress);

// Fills the secure-vault call points of the open and close sequences.
void addVaultEncryption(VaultHooks& hooks, Progress& progress);

}  // namespace arkelon
