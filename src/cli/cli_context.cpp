#include "cli/cli_context.h"

#include <unistd.h>

#include <cerrno>

#include "cli/vault_key.h"
#include "core/common/reason.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/vault_encryption.h"
#include "core/pack/compression_filters.h"
#include "core/store/statement.h"
#include "platform/linux/linux_system_info.h"

namespace arkelon::cli {

namespace {

ProgramFolders programFolders() { return ProgramFolders(LinuxSystemInfo().programPath()); }

}  // namespace

CliContext::CliContext(CliOptions options)
    : options_(std::move(options)), folders_(programFolders()), changeLog_(changeLogFor(LinuxSystemInfo())) {
    readLogLimit(changeLog_, folders_);
    filters_ = loadFilters(folders_);
    hooks_.openSecure = [this](OpenVault& vault, Prompts& prompts) {
        std::optional<std::string> key = readVaultKey(options_.keyFile, vault.path, false);
        if (!key) return false;
        const bool opened = decryptVaultFile(vault, *key, prompts, progress_);
        if (opened) vault.key = *key;
        wipeSecret(*key);
        return opened;
    };
    hooks_.encryptOnClose = [this](OpenVault& vault, Prompts& prompts) { encryptOnClose(vault, prompts, progress_); };
}

bool CliContext::openVault() {
    const std::string& path = vaultPath();
    // The core opens nothing it cannot read and says nothing then: the tool says why.
    if (::access(path.c_str(), R_OK) != 0) {
        tell("Unable to open " + path + ": " + systemErrorText(errno));
        return false;
    }
    vault_.path = path;
    return openVaultFull(vault_, prompts_, progress_, hooks_);
}

int CliContext::vaultInUse() {
    if (!toldInUse_) tell(tidyMessage(vaultInUseText(vault_.path)));
    toldInUse_ = true;
    return kExitItemsFailed;
}

void CliContext::closeVault() {
    if (!vault_.open) return;
    arkelon::closeVault(vault_, hooks_);
    if (vault_.secure) encryptOnClose(vault_, prompts_, progress_);
    vault_.path.clear();
}

}  // namespace arkelon::cli
