/*
 * Makes a backup copy of the open vault in a folder and keeps it only if it passes verification.
 * The file is copied under a read lock on the vault's connection. checkCopy then opens the copy
 * the same way the vault is opened, encrypted or plain, and verifies it. A copy that fails is
 * deleted, and the result carries the verify report's lines.
 */
#include "core/ops/vault_backup.h"

#include <unistd.h>

#include <atomic>

#include "core/common/path_rules.h"
#include "core/crypto/vault_encryption.h"
#include "core/ops/vault_verify.h"
#include "core/store/open_vault.h"
#include "core/store/vault_copy.h"

namespace arkelon {

namespace {

VerifyReport checkCopy(const OpenVault& vault, const std::string& copy, unsigned workers,
                       const std::function<void(size_t, size_t)>& progress) {
    // A secure vault's copy is read through the cipher under its own name, as the vault is.
    Connection connection;
    // A secure copy must be opened with the vault's key; a plain one is opened read-only and then
    // validated. If the read-only open fails, the result is a failed Outcome with no reason.
    Outcome opened = vault.secure ? openSourceVault(connection, copy, vault.key)
                                  : connection.openReadOnly(copy) ? validateVault(connection, copy, false)
                                                                  : failedWith();
    VerifyReport report;
    if (opened) {
        // This cancel flag is never set, so verification always runs to the end.
        const std::atomic<bool> never{false};
        report = verifyVault(connection.get(), {copy, workers}, progress, never);
    } else {
        // A copy that cannot be opened counts as a file fault, so sound() fails and the copy is
        // removed.
        report.fileFaults.push_back(opened.reason.headline.empty() ? "The copy cannot be opened."
                                                                   : opened.reason.headline);
    }
    // Closes the copy the same way it was opened.
    if (vault.secure)
        closeSourceVault(connection, copy);
    else
        connection.close();
    return report;
}

}  // namespace

BackupCopy makeBackupCopy(const OpenVault& vault, const std::string& folder, unsigned workers,
                          const std::function<void(size_t checked, size_t total)>& progress) {
    BackupCopy copy;
    // The copy takes the vault's file name inside `folder`. Example: folder "/mnt/d" and vault
    // "x/a.db" give "/mnt/d/a.db".
    copy.path = withTrailingSeparator(folder) + std::string(fileNamePart(vault.path));
    const VaultCopy made = copyVaultFileUnderReadLock(vault.connection, copy.path);
    if (!made.outcome) {
        // A copy blocked by another holder of the vault is reported apart from other copy
        // failures.
        copy.status = made.vaultInUse ? BackupCopyStatus::InUse : BackupCopyStatus::NotCopied;
        copy.reason = made.outcome.reason;
        return copy;
    }
    const VerifyReport report = checkCopy(vault, copy.path, workers, progress);
    if (report.sound()) {
        copy.status = BackupCopyStatus::Copied;
        return copy;
    }
    ::unlink(copy.path.c_str());
    copy.status = BackupCopyStatus::Unsound;
    copy.reason = {"The copy of " + std::string(fileNamePart(vault.path)) +
                       " did not pass its check, so nothing was burned.",
                   {}};
    copy.faults = verifyReportLines(report);
    return copy;
}

}  // namespace arkelon
