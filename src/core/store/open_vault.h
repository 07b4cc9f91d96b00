#pragma once
// The open vault: opening and validating it, the one schema upgrade, closing, making new
// vaults from the template, and compaction.
#include <functional>
#include <string>
#include <string_view>

#include "core/common/reason.h"
#include "core/store/connection.h"

namespace arkelon {

class Progress;

struct OpenVault {
    std::string path;
    Connection connection;
    bool open = false;
    bool secure = false;
    std::string key;
    // Cleared for an open that only copies the vault elsewhere and leaves it as it was.
    bool addIndex = true;
};

// Call points filled by the change log and by secure vaults.
struct VaultHooks {
    // Records an "Open" or "Close" action in the vault's change log.
    std::function<void(OpenVault&, std::string_view action)> recordAction;
    // Asks for the key of a secure vault, opens and validates it; a failure leaves no connection.
    std::function<Outcome(OpenVault&)> openSecure;
    // After the connection closed for good: encrypts a vault whose secure flag asks for it.
    std::function<void(OpenVault&)> encryptOnClose;
};

// True for a path longer than 5 characters ending in ".ddbs" in any case.
bool isSecureVaultPath(std::string_view path);

// The main window's caption for the vault's encryption state.
std::string vaultWindowTitle(bool secure);

// Succeeds when "select count() from vault" yields a row; otherwise says why, naming the file:
// for a plain file, the name followed by `notAVault`.
Outcome validateVault(const Connection& connection, std::string_view path, bool secure,
                      std::string_view notAVault = " is not a valid vault.");

// Opens vault.path with validation, key prompt, the "Open" record, connection settings and
// schema upgrade. On failure the path is emptied and no connection is left.
Outcome openVaultFull(OpenVault& vault, Progress& progress, const VaultHooks& hooks);

// Opens vault.path again after a list reload closed it: settings and schema check only.
Outcome reopenVault(OpenVault& vault, Progress& progress);

// Records "Close" when open, then closes the connection.
void closeVault(OpenVault& vault, const VaultHooks& hooks);

// Connection settings of every vault connection: a commit reaches the disk before it returns,
// so a crash or a power cut never leaves a half-written vault; temp data in memory.
void applyConnectionSettings(const Connection& connection);

// Adds the `shortname` column to vaults made before it existed and fills it. Fails only when
// the vault cannot be altered (for instance a read-only file) or another program holds it;
// the reason names it.
Outcome upgradeSchema(const Connection& connection, std::string_view path, Progress& progress);

// Writes the template beside the target under a name of its own and moves it over the target,
// replacing any file there.
Outcome createVaultFromTemplate(const std::string& target);

// Writes a compacted copy of the open vault to `path`; false when SQLite refused.
bool writeVaultCopy(const Connection& connection, const std::string& path);

// Compacts the open vault in place.
Outcome compactVault(OpenVault& vault, Progress& progress);

}  // namespace arkelon
