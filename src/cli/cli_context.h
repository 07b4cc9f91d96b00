#pragma once
// What every subcommand works with: the options, the terminal seams, the program folder the
// window shares (settings, compression filters, change-log limit) and the open vault.
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_prompts.h"
#include "cli/terminal_progress.h"
#include "core/common/scratch_folder.h"
#include "core/settings/program_folders.h"
#include "core/store/change_log.h"
#include "core/store/open_vault.h"

namespace arkelon::cli {

class CliContext {
public:
    explicit CliContext(CliOptions options);
    ~CliContext() { closeVault(); }
    CliContext(const CliContext&) = delete;
    CliContext& operator=(const CliContext&) = delete;

    const CliOptions& options() const { return options_; }
    const std::string& vaultPath() const { return options_.operands.front(); }
    TerminalProgress& progress() { return progress_; }
    CliPrompts& prompts() { return prompts_; }
    const ProgramFolders& folders() const { return folders_; }
    const ChangeLog& changeLog() const { return changeLog_; }
    const std::vector<std::string>& filters() const { return filters_; }
    OpenVault& vault() { return vault_; }
    sqlite3* db() const { return vault_.connection.get(); }

    // Opens the vault named first, a secure one through the cipher with its key; tells why not.
    bool openVault();
    // True once a statement gave up waiting for another program's lock on the vault.
    bool vaultHeldElsewhere() const { return vault_.connection.heldElsewhere(); }
    // Says, once, that the vault is in use by another program; the exit status of that.
    int vaultInUse();
    // Lets go of the connection and of a secure vault's key.
    void closeVault();
    // This run's own folder in Temp, made at the first call and removed with the context; says
    // why and gives nothing when it cannot be made.
    const std::string* scratch();

private:
    CliOptions options_;
    TerminalProgress progress_;
    CliPrompts prompts_{progress_};
    ProgramFolders folders_;
    ChangeLog changeLog_;
    std::vector<std::string> filters_;
    OpenVault vault_;
    VaultHooks hooks_;
    bool toldInUse_ = false;
    std::unique_ptr<ScratchFolder> scratch_;
};

}  // namespace arkelon::cli
