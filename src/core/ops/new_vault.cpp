/*
 * Builds a new vault in a ConversionFile, a temporary file beside the destination. open fills it
 * from the template and opens a connection to it, and commit closes that connection and gives the
 * file the destination's name. Both commit and the destructor call close, so keyed_ is reset to
 * make sure the key is detached only once.
 */
#include "core/ops/new_vault.h"

#include <cerrno>

#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"
#include "core/crypto/cipher_vfs.h"
#include "core/crypto/vault_encryption.h"
#include "core/store/vault_template.h"

namespace arkelon {

namespace {

// What killed runs left beside the destination goes before this run adds its own file.
const std::string& clearedBeside(const std::string& destination) {
    // Runs while file_ is being initialised, so the leftovers are gone before this run's own file
    // is made.
    removeConversionLeftovers(destination);
    return destination;
}

}  // namespace

// destination_ is declared before file_, so it is already set when file_'s initialiser reads it.
NewVault::NewVault(std::string destination, std::string unableText)
    : destination_(std::move(destination)), unableText_(std::move(unableText)), file_(clearedBeside(destination_)) {}

NewVault::~NewVault() { close(); }

void NewVault::close() {
    vault_.connection.close();
    // The key was attached only if decryption succeeded.
    if (keyed_) detachVaultKey(file_.path());
    keyed_ = false;
}

Outcome NewVault::open(const std::optional<std::string>& key, Progress& progress) {
    // The ConversionFile could not be made; its saved error explains why.
    if (!file_.ok()) return failedWith({unableText_, systemErrorText(file_.error())});
    vault_.path = file_.path();
    if (key) {
        // The template is written already encrypted under `key`, then opened through decryption.
        if (Outcome written = writeSecureFile(file_.path(), vaultTemplate(), *key); !written) return written;
        Outcome opened = decryptVaultFile(vault_, *key, progress, {});
        // Recorded so that close detaches the key exactly when it was attached.
        keyed_ = opened.ok;
        if (!opened) return failedWith({"Unable to open: " + destination_, {}});
    } else {
        if (!writeFileBytes(file_.path(), vaultTemplate())) return failedWith({unableText_, systemErrorText(errno)});
        // A plain vault must both open and pass validation; either failure is reported under the
        // destination's name.
        if (!vault_.connection.open(file_.path()) || !validateVault(vault_.connection, file_.path(), false))
            return failedWith({"Unable to open: " + destination_, {}});
    }
    applyConnectionSettings(vault_.connection);
    return {};
}

Outcome NewVault::commit() {
    // The connection and key are released before the file is renamed into place.
    close();
    if (!file_.commit(normalFileMode())) return failedWith({unableText_, systemErrorText(errno)});
    return {};
}

}  // namespace arkelon
