#pragma once
// A copy of the vault file exactly as it lies on disk (a secure vault's enciphered bytes), made
// while the connection holds a read transaction: SQLite first rolls back any change a crashed
// program left in a journal, and no other program can write the file until the copy is whole.
#include <string>

#include "core/common/reason.h"

namespace arkelon {

class Connection;

// Copies the file of `connection`'s open vault to `target`: written under a temporary name
// beside it, flushed to the disk, then renamed over any file there. On failure nothing of the
// copy is left; the reason says whether the vault was in use by another program
// (`vaultInUse`), or gives the system's words.
struct VaultCopy {
    Outcome outcome;
    bool vaultInUse = false;
};
VaultCopy copyVaultFileUnderReadLock(const Connection& connection, const std::string& target);

}  // namespace arkelon
