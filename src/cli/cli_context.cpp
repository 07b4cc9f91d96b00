/*
 * Builds the context every subcommand runs with. The constructor finds the program folders from
 * the program's own path and makes sure their state folders exist. It loads the change log and its
 * limit and the compression filters, and it installs the hooks the core calls to open a secure
 * vault and to close one. openVault checks read access itself before the core opens the vault,
 * scratch makes its folder on first use, and vaultInUse tells its message only once.
 */
#include "cli/cli_context.h"

#include <unistd.h>

#include <cerrno>

#include "cli/vault_key.h"
#include "core/common/reason.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/vault_encryption.h"
#include "core/pack/compression_filters.h"
#include "core/ports/reason_text.h"
#include "core/store/statement.h"
#include "platform/linux/linux_system_info.h"

namespace arkelon::cli {

namespace {

ProgramFolders programFolders() {
    ProgramFolders folders(LinuxSystemInfo().programPath());
    // Made here, before the constructor body reads the log limit and filters from these folders.
    ensureStateFolders(folders);
    return folders;
}

}  // namespace

CliContext::CliContext(CliOptions options)
    : options_(std::move(options)), folders_(programFolders()), changeLog_(changeLogFor(LinuxSystemInfo())) {
    readLogLimit(changeLog_, folders_);
    filters_ = loadFilters(folders_);
    hooks_.openSecure = [this](OpenVault& vault) {
        // A missing key fails the open with an Outcome that carries no reason of its own.
        std::optional<std::string> key = readVaultKey(options_.keyFile, vault.path, false);
        if (!key) return failedWith();
        // The key is moved into the open, and any yes/no question the core asks while opening goes
        // to the terminal prompts.
        return openSecureVault(vault, std::move(*key), progress_, [this](const Reason& question) {
            return askYesNo(prompts_, paddedText(question));
        });
    };
    // The tool opens a secure vault only with its key, so closing only forgets the key.
    hooks_.encryptOnClose = [](OpenVault& vault) { forgetVaultKey(vault); };
}

bool CliContext::openVault() {
    const std::string& path = vaultPath();
    // The core opens nothing it cannot read and says nothing then: the tool says why.
    if (::access(path.c_str(), R_OK) != 0) {
        tell("Unable to open " + path + ": " + systemErrorText(errno));
        return false;
    }
    vault_.path = path;
    const Outcome opened = openVaultFull(vault_, progress_, hooks_);
    // The outcome is shown whether the open succeeded or not.
    showOutcome(prompts_, opened);
    return opened.ok;
}

const std::string* CliContext::scratch() {
    if (!scratch_) {
        scratch_ = std::make_unique<ScratchFolder>(folders_.sharedTemp());
        // A failure is told only at the first call; scratch_ is kept, so later calls return
        // nullptr without telling again.
        if (!scratch_->made())
            tell("Unable to create a folder in " + folders_.sharedTemp() + ": " + systemErrorText(scratch_->error()));
    }
    return scratch_->made() ? &scratch_->path() : nullptr;
}

int CliContext::vaultInUse() {
    // Tells at most once per run, but always returns kExitItemsFailed.
    if (!toldInUse_) tell(plainText(vaultInUseReason(vault_.path)));
    toldInUse_ = true;
    return kExitItemsFailed;
}

void CliContext::closeVault() {
    // Does nothing when no vault is open, so the destructor's call after an explicit close has no
    // effect.
    if (!vault_.open) return;
    arkelon::closeVault(vault_, hooks_);
    if (vault_.secure) forgetVaultKey(vault_);
    // The path is cleared so that no closed vault keeps its name.
    vault_.path.clear();
}

}  // namespace arkelon::cli
