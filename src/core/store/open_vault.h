#pragma once
// The open vault: opening and validating it, the one schema upgrade, closing, making new
// vaults from the template, and compaction.
#include <functional>
#include <string>
#include <string_view>

#include "core/store/connection.h"

namespace arkelon {

class Prompts;
class Progress;

struct OpenVault {
    std::string path;
    Connection connection;
    bool open = false;
    bool secure = false;
    std::string key;
};

// Call points filled by the change log and by secure vaults.
struct VaultHooks {
    // Records an "Open" or "Close" action in the vault's change log.
    std::function<void(OpenVault&, std::string_view action)> recordAction;
    // Asks for the key of a secure vault, opens and validates it; false leaves no connection.
    std::function<bool(OpenVault&, Prompts&)> openSecure;
    // After the connection closed for good: encrypts a vault whose secure flag asks for it.
    std::function<void(OpenVault&, Prompts&)> encryptOnClose;
};

// True for a path longer than 5 characters ending in ".ddbs" in any case.
bool isSecureVaultPath(std::string_view path);

// The main window's caption for the vault's encryption state.
std::string vaultWindowTitle(bool secure);

// True when "select count() from vault" yields a row; otherwise shows why, naming the file.
bool validateVault(const Connection& connection, std::string_view path, bool secure, Prompts& prompts);

// Opens vault.path with validation, key prompt, the "Open" record, connection settings and
// schema upgrade. On failure the path is emptied and no connection is left.
bool openVaultFull(OpenVault& vault, Prompts& prompts, Progress& progress, const VaultHooks& hooks);

// Opens vault.path again after a list reload closed it: settings and schema check only.
bool reopenVault(OpenVault& vault, Prompts& prompts, Progress& progress);

// Records "Close" when open, then closes the connection.
void closeVault(OpenVault& vault, const VaultHooks& hooks);

// Connection settings of every vault connection: no synchronous writes, temp data in memory.
void applyConnectionSettings(const Connection& connection);

// Adds the `shortname` column to vaults made before it existed and fills it. False only
// when the vault cannot be altered (for instance a read-only file) or another program holds
// it; the message names it.
bool upgradeSchema(const Connection& connection, std::string_view path, Prompts& prompts, Progress& progress);

// Writes the template beside the target under a name of its own and moves it over the target,
// replacing any file there; the message says why when it cannot.
bool createVaultFromTemplate(const std::string& target, Prompts& prompts);

// Writes a compacted copy of the open vault to `path`; false when SQLite refused.
bool writeVaultCopy(const Connection& connection, const std::string& path);

// Asks, then compacts the open vault. Clears `requested` once done.
void compactVault(OpenVault& vault, Prompts& prompts, Progress& progress, bool& requested);

}  // namespace arkelon
