/*
 * Turns a secure vault into a plain one. conversionNames plans the file names and is refused when
 * they clash. The secure vault is opened with its key, and a plain copy is written under a
 * temporary ConversionFile name and validated. The copy is committed with the source's permissions
 * before the secure file is deleted and its link moved. This order keeps the secure vault in place
 * until a complete plain copy exists.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/common/file_bytes.h"
#include "core/common/reason.h"
#include "core/crypto/conversion_file.h"
#include "core/crypto/conversion_names.h"
#include "core/ports/reason_text.h"
#include "core/store/connection.h"
#include "core/store/open_vault.h"

namespace arkelon::cli {

namespace {

// The plain twin of the open secure vault, complete under a temporary name.
bool writePlainCopy(CliContext& context, const std::string& partial) {
    // The copy is written from the open secure connection, then reopened on its own connection and
    // validated, so the file that gets committed is the one checked.
    if (!writeVaultCopy(context.vault().connection, partial)) return false;
    Connection check;
    if (!check.open(partial)) return false;
    const Outcome valid = validateVault(check, partial, false);
    showOutcome(context.prompts(), valid);
    return valid.ok;
}

}  // namespace

int runDecrypt(CliContext& context) {
    const std::string& path = context.vaultPath();
    if (!isSecureVaultPath(path)) {
        tell(path + " is not a secure vault (.ddbs).");
        return kExitUsage;
    }
    auto plan = conversionNames(path, Conversion::ToPlain);
    if (const auto* refused = std::get_if<Reason>(&plan)) {
        showError(context.prompts(), paddedText(*refused));
        return kExitItemsFailed;
    }
    const auto* names = &std::get<ConversionNames>(plan);
    // A name that is empty, or that does not exist yet, passes; any existing one stops the run
    // before the vault is opened.
    for (const std::string& taken : {names->target, names->newLink}) {
        if (taken.empty() || !pathExists(taken)) continue;
        tell(taken + " already exists.");
        return kExitItemsFailed;
    }
    // The vault is copied, then removed: an index added now would only cost time, and an
    // interrupted decrypt must leave the vault as it was.
    context.vault().addIndex = false;
    if (!context.openVault()) return kExitItemsFailed;
    removeConversionLeftovers(names->source);

    ConversionFile partial(names->target);
    if (!partial.ok()) {
        context.closeVault();
        tell("Unable to write " + names->target + ": " + systemErrorText(partial.error()));
        return kExitItemsFailed;
    }
    struct stat info {};
    // The plain file keeps the source's permission bits: a 0640 source gives a 0640 copy, and 0600
    // is used when stat fails.
    const mode_t mode = ::stat(names->source.c_str(), &info) == 0 ? info.st_mode & 0777 : 0600;
    const bool written = writePlainCopy(context, partial.path());
    context.closeVault();
    // The vault is closed before this check, whether or not the copy was written.
    if (!written || !partial.commit(mode)) {
        tell("Unable to decrypt " + path + ".");
        return kExitItemsFailed;
    }
    ::chmod(names->source.c_str(), info.st_mode | S_IWUSR);
    if (::unlink(names->source.c_str()) != 0) {
        // The plain vault is already committed here, yet the run still exits as failed.
        tell("The plain vault " + names->target + " is complete; please delete " + names->source + " yourself.");
        return kExitItemsFailed;
    }
    const std::optional<Reason> linkLeft = moveLink(*names);
    if (linkLeft) showInformation(context.prompts(), paddedText(*linkLeft));
    // Names the moved link when there was one and it moved, otherwise the plain file itself.
    const std::string plain = !linkLeft && !names->link.empty() ? names->newLink : names->target;
    tell(path + " is now the plain vault " + plain + ".");
    return kExitOk;
}

}  // namespace arkelon::cli
