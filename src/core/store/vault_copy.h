#pragma once
// A copy of the vault file exactly as it lies on disk (a secure vault's enciphered bytes), made
// while the connection holds a read transaction: SQLite first rolls back any change a crashed
// program left in a journal, and no other program can write the file until the copy is whole.
#include <string>

#include "core/common/reason.h"

namespace arkelon {

class Connection;

struct VaultCopy {
    Outcome outcome;
    // The failure was another program holding the vault for the whole wait.
    bool vaultInUse = false;
};

// Copies the file of `connection`'s open vault to `target`: written under a temporary name
// beside it, flushed to the disk, then renamed over any file there. On failure nothing of the
// copy is left and the reason names the vault in use, or gives SQLite's or the system's words.
VaultCopy copyVaultFileUnderReadLock(const Connection& connection, const std::string& target);

}  // namespace arkelon
