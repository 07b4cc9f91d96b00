#include "core/store/open_vault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/store/item_key.h"
#include "core/store/statement.h"
#include "core/store/vault_template.h"

namespace fs = std::filesystem;

namespace arkelon {

namespace {

bool readable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void forget(OpenVault& vault) {
    vault.connection.close();
    vault.open = false;
    vault.path.clear();
}

std::string fullPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// A vault is a regular file; anything else is named for what it is before any reading, which
// could block on a pipe or a device.
bool isVaultFile(const std::string& path, Prompts& prompts) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return true;  // the open says nothing, as before
    if (S_ISREG(info.st_mode)) return true;
    const std::string name(fileNamePart(path));
    showError(prompts, name + (S_ISDIR(info.st_mode) ? " is a folder, not a vault.     " : " is not a valid vault.     "));
    return false;
}

bool hasShortNameColumn(const Connection& connection) {
    // Only whether the column prepares matters; counting every row would read the whole vault.
    Statement check(connection.get(), "select count(shortname) from vault where 0");
    return check.nextRow(1);
}

void fillShortNames(const Connection& connection) {
    Statement rows(connection.get(), "select name, revision from vault");
    while (rows.nextRow(2)) {
        const std::string name = rows.text(0);
        Statement update(connection.get(), "update vault set shortname=? where name=? and revision=?");
        update.bind(shortNameColumn(name)).bind(name).bind(rows.integer(1)).execute();
    }
}

bool openAndValidate(OpenVault& vault, Prompts& prompts) {
    if (!readable(vault.path)) return false;
    if (!vault.connection.open(vault.path)) return false;
    return validateVault(vault.connection, vault.path, false, prompts);
}

// Settings and schema check shared by the full open and the reopen.
bool finishOpen(OpenVault& vault, Prompts& prompts, Progress& progress) {
    vault.open = true;
    applyConnectionSettings(vault.connection);
    if (upgradeSchema(vault.connection, vault.path, prompts, progress)) return true;
    forget(vault);
    return false;
}

}  // namespace

bool isSecureVaultPath(std::string_view path) { return path.size() > 5 && endsWithNoCase(path, ".ddbs"); }

std::string vaultWindowTitle(bool secure) {
    return secure ? "Arkelon 2008 Pro - Blowfish 256-bit Encryption On"
                  : "Arkelon 2008 Pro - Blowfish 256-bit Encryption Off";
}

bool validateVault(const Connection& connection, std::string_view path, bool secure, Prompts& prompts) {
    Statement count(connection.get(), "select count() from vault");
    if (count.nextRow(1)) return true;
    if (count.busy() || connection.heldElsewhere()) {
        showError(prompts, vaultInUseText(path));
        return false;
    }
    const std::string name(fileNamePart(path));
    showError(prompts, name + (secure ? " is encrypted and must be decrypted with a valid key first.     "
                                      : " is not a valid vault.     "));
    return false;
}

bool openVaultFull(OpenVault& vault, Prompts& prompts, Progress& progress, const VaultHooks& hooks) {
    vault.open = false;
    vault.connection.close();
    // The change log and the synchronize header name the vault by the path held here.
    vault.path = fullPath(vault.path);
    if (!isVaultFile(vault.path, prompts)) {
        vault.secure = false;
        vault.key.clear();
        forget(vault);
        return false;
    }
    if (isSecureVaultPath(vault.path)) {
        if (!hooks.openSecure || !hooks.openSecure(vault, prompts)) {
            vault.secure = false;
            vault.key.clear();
            forget(vault);
            return false;
        }
        vault.secure = true;
    } else {
        vault.secure = false;
        vault.key.clear();
        if (!openAndValidate(vault, prompts)) {
            forget(vault);
            return false;
        }
    }
    if (hooks.recordAction) hooks.recordAction(vault, "Open");
    const std::string path = vault.path;
    if (finishOpen(vault, prompts, progress)) return true;
    // A secure vault that failed its upgrade is closed for good: let go of its key.
    if (vault.secure && hooks.encryptOnClose) {
        vault.path = path;
        hooks.encryptOnClose(vault, prompts);
        vault.path.clear();
    }
    return false;
}

bool reopenVault(OpenVault& vault, Prompts& prompts, Progress& progress) {
    if (!vault.connection.open(vault.path)) {
        forget(vault);
        return false;
    }
    return finishOpen(vault, prompts, progress);
}

void closeVault(OpenVault& vault, const VaultHooks& hooks) {
    if (vault.open && hooks.recordAction) hooks.recordAction(vault, "Close");
    vault.connection.close();
    vault.open = false;
}

void applyConnectionSettings(const Connection& connection) {
    executeIgnoringResult(connection.get(), "PRAGMA synchronous=0;");
    executeIgnoringResult(connection.get(), "PRAGMA temp_store=2;");
}

bool upgradeSchema(const Connection& connection, std::string_view path, Prompts& prompts, Progress& progress) {
    if (hasShortNameColumn(connection)) return true;
    if (connection.heldElsewhere()) {
        showError(prompts, vaultInUseText(path));
        return false;
    }
    // A read-only file prepares the change but refuses it when stepped: both mean refusal.
    Statement alter(connection.get(), "alter table vault add shortname TEXT default 0 NOT NULL");
    if (!alter.execute()) {
        showError(prompts, std::string(fileNamePart(path)) + " must be converted to a new vault schema first.     ");
        return false;
    }
    progress.setStatus("Updating Vault Schema - Please wait...");
    progress.repaint();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    progress.setWaitCursor(true);
    fillShortNames(connection);
    progress.setStatus("");
    progress.setWaitCursor(false);
    return true;
}

bool createVaultFromTemplate(const std::string& target, Prompts& prompts) {
    // Beside the target, never in the program's folder, which its users may not write to.
    const int error = writeFileOut(target, vaultTemplate());
    if (error == 0) return true;
    showError(prompts, "Unable to create new Vault.     \n" + systemErrorText(error));
    return false;
}

bool writeVaultCopy(const Connection& connection, const std::string& path) {
    Statement copy(connection.get(), "VACUUM INTO ?");
    return copy.bind(path).execute();
}

void compactVault(OpenVault& vault, Prompts& prompts, Progress& progress, bool& requested) {
    progress.setWaitCursor(true);
    const bool yes = askYesNo(prompts,
                              "Do you want to optimize your current vault?     \n"
                              "Recommended after deleting large files to compress space.      \n"
                              "For very large vaults (1GB and more) might take a couple of minutes.     ");
    if (!yes) {
        progress.setWaitCursor(false);
        return;
    }
    progress.setStatus("Optimizing " + std::string(fileNamePart(vault.path)));
    progress.repaint();
    // Plain VACUUM: SQLite reads a name after it as a schema name, and "vault" is none.
    Statement vacuum(vault.connection.get(), "VACUUM");
    if (!vacuum.ok()) {
        progress.setWaitCursor(false);
        return;
    }
    const bool done = vacuum.execute();
    progress.setStatus("Cleaning up...");
    progress.setWaitCursor(false);
    if (!done) {
        showError(prompts, "Your vault could not be optimized.     ");
        return;
    }
    showInformation(prompts, "Your vault was optimized successfully.     ");
    requested = false;
}

}  // namespace arkelon
