#pragma once
// Secure vaults are used through SQLite's own file layer: a layer wrapped around the default
// one enciphers every page and journal record as SQLite writes it and deciphers it as SQLite
// reads it. The vault's file is therefore in the secure format at every moment, nothing is
// ever deciphered into a file, and SQLite's atomic commit keeps protecting the vault.
//
// The layer becomes SQLite's default on first use, so every connection opened on a path that
// has a key attached goes through the cipher; all other files pass straight to the default
// layer. SQLite's temporary files are enciphered under a throwaway key.
#include <string>
#include <string_view>

namespace arkelon {

// From now on, connections opened on `path` (and its rollback journal) use Blowfish with
// `key`. False when the key is not 1 to 56 bytes.
bool attachVaultKey(const std::string& path, std::string_view key);

// Forgets the key of `path` and wipes its copy once no connection on it is left open.
void detachVaultKey(const std::string& path);

}  // namespace arkelon
