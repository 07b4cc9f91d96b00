/*
 * Burns a checked copy of the vault to a disc or an image file. It first checks the --drive option
 * and the vault's extension. It then opens the vault without adding the metadata index and makes
 * the copy in a PrivateFolder while a progress bar runs. The vault is closed before the copy's
 * status is acted on. A sound copy is handed to libburn, and each writing percentage is told once.
 * The PrivateFolder removes the copy on every return after it is made.
 */
#include <stdlib.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/ports/reason_text.h"
#include "core/ops/vault_backup.h"
#include "core/store/open_vault.h"
#include "platform/linux/libburn_disc_burner.h"

namespace arkelon::cli {

namespace {

// A folder of its own for the copy, so that nothing else is burned and nothing is left behind.
class PrivateFolder {
public:
    PrivateFolder() {
        // TMPDIR is used when it is set and non-empty, otherwise /tmp.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/arkelon-backup-XXXXXX";
        // mkdtemp fills in the XXXXXX and creates the folder. On failure path_ stays empty and
        // errno is left for the caller's message.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        // Removes the copy whichever way runBackup returns; removal errors are ignored.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so no two objects remove the same folder.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int runBackup(CliContext& context) {
    const std::string& path = context.vaultPath();
    const std::string& drive = context.options().drive;
    if (drive.empty()) {
        tell("backup needs --drive ADDRESS (a device such as /dev/sr0, or stdio:PATH for an image file).");
        return kExitUsage;
    }
    // A plain .ddb name, in any letter case, or a secure vault path is accepted.
    if (!endsWithNoCase(path, ".ddb") && !isSecureVaultPath(path)) {
        tell(path + " is not a vault (.ddb or .ddbs).");
        return kExitUsage;
    }
    // The copy leaves the vault as it was, even one made before the metadata index.
    context.vault().addIndex = false;
    if (!context.openVault()) return kExitItemsFailed;
    const PrivateFolder folder;
    if (folder.path().empty()) {
        // errno still holds mkdtemp's failure here.
        tell("Unable to copy " + path + ": " + systemErrorText(errno));
        return kExitItemsFailed;
    }
    TerminalProgress& progress = context.progress();
    progress.showBar(true);
    // The callback sets the range on each call, because the total comes with every report.
    const BackupCopy copy = makeBackupCopy(context.vault(), folder.path(), std::max(1u, std::thread::hardware_concurrency()),
                                           [&progress](size_t checked, size_t total) {
                                               progress.setRange(0, static_cast<int>(total));
                                               progress.setPosition(static_cast<int>(checked));
                                               progress.repaint();
                                           });
    progress.showBar(false);
    // InUse returns before closeVault; the context's destructor closes the vault then.
    if (copy.status == BackupCopyStatus::InUse) return context.vaultInUse();
    // Nothing of the vault is needed while the disc is written.
    context.closeVault();
    if (copy.status == BackupCopyStatus::NotCopied) {
        tell(oneLineText(copy.reason));
        return kExitItemsFailed;
    }
    if (copy.status == BackupCopyStatus::Unsound) {
        // Each fault line is told, then the overall reason.
        for (const std::string& line : copy.faults) tell(line);
        tell(plainText(copy.reason));
        return kExitItemsFailed;
    }
    LibburnDiscBurner burner;
    // Starts at -1 so that 0% is told. Only the Writing stage is told, negative percentages are
    // ignored, and each percentage is told once.
    int shown = -1;
    const DiscResult result = burner.burn(drive, copy.path, "Archive", [&shown](const DiscProgress& disc) {
        if (disc.stage != DiscStage::Writing || disc.percent < 0 || disc.percent == shown) return;
        shown = disc.percent;
        tell("Completed " + std::to_string(shown) + "%");
    });
    // The result's text is told whatever the outcome; only Done exits with success.
    tell(std::string(discResultText(result)));
    return result == DiscResult::Done ? kExitOk : kExitItemsFailed;
}

}  // namespace arkelon::cli
