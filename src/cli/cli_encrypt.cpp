#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/vault_key.h"
#include "core/common/file_bytes.h"
#include "core/common/reason.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/vault_encryption.h"
#include "core/ops/text_entry.h"
#include "core/ports/reason_text.h"
#include "core/store/connection.h"
#include "core/store/open_vault.h"

namespace arkelon::cli {

namespace {

// A plain vault that opens and validates; tells why not.
bool isPlainVault(CliContext& context, const std::string& path) {
    // Checked before SQLite opens it: a pipe would hold the open up, a device could be read.
    if (const int error = openForReading(path).error; error != 0) {
        tell("Unable to open " + path + ": " + systemErrorText(error));
        return false;
    }
    Connection connection;
    if (!connection.open(path)) {
        tell("Unable to open " + path + ".");
        return false;
    }
    const Outcome valid = validateVault(connection, path, false);
    showOutcome(context.prompts(), valid);
    return valid.ok;
}

}  // namespace

int runEncrypt(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (isSecureVaultPath(path)) {
        tell(path + " is a secure vault already.");
        return kExitUsage;
    }
    if (!isPlainVault(context, path)) return kExitItemsFailed;
    std::optional<std::string> key = readVaultKey(context.options().keyFile, path, true);
    if (!key) return kExitItemsFailed;
    // The window's key entry must be able to type the key, or the vault opens nowhere else.
    if (const auto refusal = textEntryRefusal(TextEntryMode::Password, *key)) {
        wipeSecret(*key);
        tell("The key is refused: " + tidyMessage(*refusal));
        return kExitItemsFailed;
    }
    const Outcome done = encryptVaultFile(path, *key, context.progress());
    wipeSecret(*key);
    showOutcome(context.prompts(), done);
    if (!done) return kExitItemsFailed;
    tell(path + " is now the secure vault " + path + "s. It can not be opened without its key.");
    return context.prompts().errors() > 0 ? kExitItemsFailed : kExitOk;
}

}  // namespace arkelon::cli
