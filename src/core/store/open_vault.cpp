#include "core/store/open_vault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/ports/progress.h"
#include "core/store/item_key.h"
#include "core/store/metadata_index.h"
#include "core/store/metadata_queries.h"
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
Outcome isVaultFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};  // the open says nothing, as before
    if (S_ISREG(info.st_mode)) return {};
    const std::string name(fileNamePart(path));
    return failedWith({name + (S_ISDIR(info.st_mode) ? " is a folder, not a vault." : " is not a valid vault."), {}});
}

bool hasShortNameColumn(const Connection& connection) {
    // Only whether the column prepares matters; counting every row would read the whole vault.
    Statement check(connection.get(), metadata_sql::kShortNameColumnCheck);
    return check.nextRow(1);
}

void fillShortNames(const Connection& connection) {
    Statement rows(connection.get(), metadata_sql::kKeys);
    while (rows.nextRow(2)) {
        const std::string name = rows.text(0);
        Statement update(connection.get(), "update vault set shortname=? where name=? and revision=?");
        update.bind(shortNameColumn(name)).bind(name).bind(rows.integer(1)).execute();
    }
}

Outcome openAndValidate(OpenVault& vault) {
    if (!readable(vault.path) || !vault.connection.open(vault.path)) return failedWith();
    return validateVault(vault.connection, vault.path, false);
}

// Settings and schema check shared by the full open and the reopen.
Outcome finishOpen(OpenVault& vault, Progress& progress) {
    vault.open = true;
    applyConnectionSettings(vault.connection);
    Outcome upgraded = upgradeSchema(vault.connection, vault.path, progress);
    if (!upgraded) {
        forget(vault);
        return upgraded;
    }
    if (vault.addIndex) addMetadataIndex(vault.connection, progress);
    return upgraded;
}

}  // namespace

bool isSecureVaultPath(std::string_view path) { return path.size() > 5 && endsWithNoCase(path, ".ddbs"); }

std::string vaultWindowTitle(bool secure) {
    return secure ? "Arkelon 2008 Pro - Blowfish 256-bit Encryption On"
                  : "Arkelon 2008 Pro - Blowfish 256-bit Encryption Off";
}

Outcome validateVault(const Connection& connection, std::string_view path, bool secure, std::string_view notAVault) {
    Statement count(connection.get(), metadata_sql::kCountItems);
    if (count.nextRow(1)) return {};
    if (count.busy() || connection.heldElsewhere()) return failedWith(vaultInUseReason(path));
    const std::string name(fileNamePart(path));
    return failedWith(
        {name + (secure ? " is encrypted and must be decrypted with a valid key first." : std::string(notAVault)), {}});
}

Outcome openVaultFull(OpenVault& vault, Progress& progress, const VaultHooks& hooks) {
    vault.open = false;
    vault.connection.close();
    // The change log and the synchronize header name the vault by the path held here.
    vault.path = fullPath(vault.path);
    const auto fail = [&vault](Outcome why) {
        vault.secure = false;
        vault.key.clear();
        forget(vault);
        return why;
    };
    if (Outcome file = isVaultFile(vault.path); !file) return fail(std::move(file));
    Outcome opened;
    if (isSecureVaultPath(vault.path)) {
        opened = hooks.openSecure ? hooks.openSecure(vault) : failedWith();
        if (!opened) return fail(std::move(opened));
        vault.secure = true;
    } else {
        vault.secure = false;
        vault.key.clear();
        opened = openAndValidate(vault);
        if (!opened) {
            forget(vault);
            return opened;
        }
    }
    if (hooks.recordAction) hooks.recordAction(vault, "Open");
    const std::string path = vault.path;
    Outcome finished = finishOpen(vault, progress);
    if (finished) return opened;
    // A secure vault that failed its upgrade is closed for good: let go of its key.
    if (vault.secure && hooks.encryptOnClose) {
        vault.path = path;
        hooks.encryptOnClose(vault);
        vault.path.clear();
    }
    return finished;
}

Outcome reopenVault(OpenVault& vault, Progress& progress) {
    if (!vault.connection.open(vault.path)) {
        forget(vault);
        return failedWith();
    }
    return finishOpen(vault, progress);
}

void closeVault(OpenVault& vault, const VaultHooks& hooks) {
    if (vault.open && hooks.recordAction) hooks.recordAction(vault, "Close");
    vault.connection.close();
    vault.open = false;
}

void applyConnectionSettings(const Connection& connection) {
    executeIgnoringResult(connection.get(), "PRAGMA synchronous=FULL;");
    executeIgnoringResult(connection.get(), "PRAGMA temp_store=2;");
}

Outcome upgradeSchema(const Connection& connection, std::string_view path, Progress& progress) {
    if (hasShortNameColumn(connection)) return {};
    if (connection.heldElsewhere()) return failedWith(vaultInUseReason(path));
    // A read-only file prepares the change but refuses it when stepped: both mean refusal.
    Statement alter(connection.get(), "alter table vault add shortname TEXT default 0 NOT NULL");
    if (!alter.execute())
        return failedWith({std::string(fileNamePart(path)) + " must be converted to a new vault schema first.", {}});
    progress.setStatus("Updating Vault Schema - Please wait...");
    progress.repaint();
    progress.hold(std::chrono::milliseconds(100));
    progress.setWaitCursor(true);
    fillShortNames(connection);
    progress.setStatus("");
    progress.setWaitCursor(false);
    return {};
}

Outcome createVaultFromTemplate(const std::string& target) {
    // Beside the target, never in the program's folder, which its users may not write to.
    const int error = writeFileOut(target, vaultTemplate());
    if (error == 0) return {};
    return failedWith({"Unable to create new Vault.", systemErrorText(error)});
}

bool writeVaultCopy(const Connection& connection, const std::string& path) {
    Statement copy(connection.get(), "VACUUM INTO ?");
    return copy.bind(path).execute();
}

Outcome compactVault(OpenVault& vault, Progress& progress) {
    progress.setStatus("Optimizing " + std::string(fileNamePart(vault.path)));
    progress.repaint();
    // Plain VACUUM: SQLite reads a name after it as a schema name, and "vault" is none.
    Statement vacuum(vault.connection.get(), "VACUUM");
    if (!vacuum.ok()) return failedWith();
    const bool done = vacuum.execute();
    progress.setStatus("Cleaning up...");
    if (!done) return failedWith({"Your vault could not be optimized.", {}});
    return {};
}

}  // namespace arkelon
