/*
 * Runs create, encrypt and decrypt. runCreate makes a new plain vault from the template.
 * runEncrypt checks that the plain vault opens and validates, reads a key the password entry rules
 * accept, and converts the file. runDecrypt writes a validated plain copy of the open secure vault
 * through a ConversionFile and commits it with the source's permission bits. It then removes the
 * secure file and moves a link to the new name where there is one.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/vault_key.h"
#include "common/path_rules.h"
#include "vault/blowfish.h"
#include "vault/cipher_vfs.h"
#include "vault/conversion_file.h"
#include "vault/conversion_names.h"
#include "vault/text_entry.h"
#include "vault/vault_encryption.h"

namespace arkelon::cli {

namespace {

// lstat does not follow links, so a dangling symbolic link counts as existing.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A plain vault that opens and validates; tells why not.
bool isPlainVault(CliContext& context, const std::string& path) {
    // access runs first, so an unreadable file is told with its system error before any open is
    // tried.
    if (::access(path.c_str(), R_OK) != 0) {
        tell("Unable to open " + path + ": " + systemErrorText(errno));
        return false;
    }
    Connection connection;
    return connection.open(path) && validateVault(connection, path, false, context.prompts());
}

// The plain twin of the open secure vault, complete under a temporary name.
bool writePlainCopy(CliContext& context, const std::string& partial) {
    // The copy is reopened and validated, so a partial file that fails validation is never
    // committed.
    if (!writeVaultCopy(context.vault().connection, partial)) return false;
    Connection check;
    return check.open(partial) && validateVault(check, partial, false, context.prompts());
}

}  // namespace

int runCreate(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (!endsWithNoCase(path, ".ddb")) {
        tell("A new vault's name ends in .ddb; encrypt it afterwards to make it secure.");
        return kExitUsage;
    }
    // An existing file is refused rather than overwritten.
    if (exists(path)) {
        tell(path + " already exists.");
        return kExitItemsFailed;
    }
    return createVaultFromTemplate(path, context.prompts()) ? kExitOk : kExitItemsFailed;
}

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
    const bool done = encryptVaultFile(path, *key, context.prompts(), context.progress());
    wipeSecret(*key);
    if (!done) return kExitItemsFailed;
    tell(path + " is now the secure vault " + path + "s. It can not be opened without its key.");
    // Errors counted by prompts during the conversion still give exit 1, even when the vault was
    // encrypted.
    return context.prompts().errors() > 0 ? kExitItemsFailed : kExitOk;
}

int runDecrypt(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (!isSecureVaultPath(path)) {
        tell(path + " is not a secure vault (.ddbs).");
        return kExitUsage;
    }
    const std::optional<ConversionNames> names = conversionNames(path, Conversion::ToPlain, context.prompts());
    if (!names) return kExitItemsFailed;
    // An empty name (no link) is skipped; any existing target or new link name stops the run
    // before the vault is opened.
    for (const std::string& taken : {names->target, names->newLink}) {
        if (taken.empty() || !exists(taken)) continue;
        tell(taken + " already exists.");
        return kExitItemsFailed;
    }
    if (!context.openVault()) return kExitItemsFailed;
    removeConversionLeftovers(names->source);

    ConversionFile partial(names->target);
    if (!partial.ok()) {
        context.closeVault();
        tell("Unable to write " + names->target + ": " + systemErrorText(partial.error()));
        return kExitItemsFailed;
    }
    struct stat info {};
    // Uses the source's permission bits, or 0600 when stat fails.
    const mode_t mode = ::stat(names->source.c_str(), &info) == 0 ? info.st_mode & 0777 : 0600;
    const bool written = writePlainCopy(context, partial.path());
    // Closed before the commit and the unlink, so the secure file is no longer held when it is
    // removed.
    context.closeVault();
    if (!written || !partial.commit(mode)) {
        tell("Unable to decrypt " + path + ".");
        return kExitItemsFailed;
    }
    ::chmod(names->source.c_str(), info.st_mode | S_IWUSR);
    // If the secure file cannot be removed, the complete plain vault stays and the user is asked
    // to delete the source.
    if (::unlink(names->source.c_str()) != 0) {
        tell("The plain vault " + names->target + " is complete; please delete " + names->source + " yourself.");
        return kExitItemsFailed;
    }
    // The link's new name is reported only when moveLink succeeded and there was a link; otherwise
    // the target is reported.
    const std::string plain = moveLink(*names, context.prompts()) && !names->link.empty() ? names->newLink : names->target;
    tell(path + " is now the plain vault " + plain + ".");
    return kExitOk;
}

}  // namespace arkelon::cli
