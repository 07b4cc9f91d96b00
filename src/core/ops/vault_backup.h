#pragma once
// The copy of the open vault that goes onto a disc: the file as it lies on disk (a secure vault
// stays encrypted), taken while no other program can change it, and proved sound before anyone
// burns it. A copy is complete under its own name or not there at all.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/common/reason.h"

namespace arkelon {

struct OpenVault;

enum class BackupCopyStatus {
    Copied,     // sound, ready to burn
    InUse,      // another program held the vault for the whole wait
    NotCopied,  // the file could not be read or written
    Unsound,    // the copy failed its check: it was removed
};

struct BackupCopy {
    BackupCopyStatus status = BackupCopyStatus::NotCopied;
    std::string path;
    Reason reason;
    // What the check found, one line each, as the verify command words it.
    std::vector<std::string> faults;
};

// Copies the open `vault` into `folder` under its file name, replacing a copy there, under a
// read transaction on its connection; then checks the copy end to end on `workers` threads (a
// secure vault's copy through the cipher with the vault's key). `progress` is told of the
// items checked.
BackupCopy makeBackupCopy(const OpenVault& vault, const std::string& folder, unsigned workers,
                          const std::function<void(size_t checked, size_t total)>& progress);

}  // namespace arkelon
