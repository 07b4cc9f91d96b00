#pragma once
// Secure vaults: converting a plain vault into one and opening one through the cipher. The
// .ddbs file is in the secure format at every moment: it is written whole beside its final
// name and renamed into place, and an open secure vault is used through the cipher layer
// (cipher_vfs.h), never deciphered into a file. Nothing here asks for a key: the callers do.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/reason.h"
#include "core/store/open_vault.h"

namespace arkelon {

class Progress;

// Keys are passed as typed (UTF-8); key_text.h makes them the cipher's bytes.
//
// Encrypts the file at `path`: in place for a path ending in "ddbs", otherwise into path + "s"
// after which the plain file is removed. A link is followed to the file it leads to, which is
// what is converted; the link then moves to its name + "s". Succeeds once the encrypted file
// is complete on disk.
Outcome encryptVaultFile(const std::string& path, std::string_view key, Progress& progress);

// Writes the plain database `plain` (whole 8-byte blocks) enciphered with `key` into the file
// `path`, which must exist, so that it is a secure vault from its first byte.
Outcome writeSecureFile(const std::string& path, std::span<const unsigned char> plain, std::string_view key);

// Asked whether a .ddbs that holds a plain vault, left by an interrupted session, is to be
// encrypted with the key just typed.
using ConfirmLeftPlain = std::function<bool(const Reason& question)>;
Reason leftPlainQuestion(std::string_view vaultName);

// Opens the secure vault at vault.path through the cipher with `key` on vault.connection and
// validates it. A wrong key is told before SQLite touches the file, so it stays byte-identical.
Outcome decryptVaultFile(OpenVault& vault, std::string_view key, Progress& progress, const ConfirmLeftPlain& confirm);

// The same, keeping the key in the vault for the session; `key` is wiped.
Outcome openSecureVault(OpenVault& vault, std::string key, Progress& progress, const ConfirmLeftPlain& confirm);

// Opens another secure vault for reading on `connection`, through the cipher with `key`: its
// file stays byte-identical and nothing is deciphered into a file. Close with closeSourceVault.
Outcome openSourceVault(Connection& connection, const std::string& path, std::string_view key);
void closeSourceVault(Connection& connection, const std::string& path);

// The end of a session on a secure vault opened with its key: the key is forgotten. False when
// there was none, so a plain vault whose secure flag is on is still to be encrypted.
bool forgetVaultKey(OpenVault& vault);

}  // namespace arkelon
