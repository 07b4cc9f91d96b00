#include <stdlib.h>

#include <cerrno>

#include <filesystem>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/ops/vault_backup.h"
#include "core/store/open_vault.h"
#include "platform/linux/libburn_disc_burner.h"

namespace arkelon::cli {

namespace {

// A folder of its own for the copy, so that nothing else is burned and nothing is left behind.
class PrivateFolder {
public:
    PrivateFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/arkelon-backup-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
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
    if (!endsWithNoCase(path, ".ddb") && !isSecureVaultPath(path)) {
        tell(path + " is not a vault (.ddb or .ddbs).");
        return kExitUsage;
    }
    const PrivateFolder folder;
    std::string archive;
    const Outcome copied = folder.path().empty() ? failedWith({"", systemErrorText(errno)})
                                                 : copyVaultFile(path, folder.path(), archive);
    if (!copied) {
        tell("Unable to copy " + path + ": " + copied.reason.detail);
        return kExitItemsFailed;
    }
    LibburnDiscBurner burner;
    int shown = -1;
    const DiscResult result = burner.burn(drive, archive, "Archive", [&shown](const DiscProgress& progress) {
        if (progress.stage != DiscStage::Writing || progress.percent < 0 || progress.percent == shown) return;
        shown = progress.percent;
        tell("Completed " + std::to_string(shown) + "%");
    });
    tell(std::string(discResultText(result)));
    return result == DiscResult::Done ? kExitOk : kExitItemsFailed;
}

}  // namespace arkelon::cli
