/*
 * Runs the main window's steps that need no widgets: reading saved settings at opening, opening a
 * vault named on the command line, switching the encrypt-on-close request, and the closing
 * sequence. Closing asks about a requested compaction while the vault is still open, closes the
 * vault, lets an encrypt hook run on it, saves favorites and boost, clears cached state and
 * empties the temporary folders.
 */
#include "app/main_state.h"

#include "app/vault_management.h"
#include "core/common/path_rules.h"
#include "core/common/scratch_folder.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

namespace {

// Asks, then compacts the open vault; clears `requested` once done.
void compactAsked(OpenVault& vault, Prompts& prompts, Progress& progress, bool& requested) {
    // The wait cursor is on while the question is up and through the compaction, and is turned off
    // on every way out.
    progress.setWaitCursor(true);
    const bool yes = askYesNo(prompts,
                              "Do you want to optimize your current vault?     \n"
                              "Recommended after deleting large files to compress space.      \n"
                              "For very large vaults (1GB and more) might take a couple of minutes.     ");
    if (!yes) {
        progress.setWaitCursor(false);
        return;
    }
    const Outcome compacted = compactVault(vault, progress);
    progress.setWaitCursor(false);
    if (!compacted) {
        showOutcome(prompts, compacted);
        return;
    }
    showInformation(prompts, "Your vault was optimized successfully.     ");
    // A No or a failed compaction leaves the request set.
    requested = false;
}

}  // namespace

void readOpeningSettings(MainState& state, const ProgramFolders& folders, const SystemInfo& system) {
    state.favorites = settings::readFavorites(folders);
    state.boost = settings::readBoost(folders);
    state.changeLog = changeLogFor(system);
    readLogLimit(state.changeLog, folders);
}

void openStartupVault(MainState& state, ListServices& services, const std::string& path) {
    // Paths of four characters or fewer are ignored without a message.
    if (path.size() <= 4) return;
    if (endsWithNoCase(path, "ddbs")) {
        showInformation(services.prompts,
                        "For maximum security encrypted vaults can be opened only from inside Arkelon.     ");
        return;
    }
    state.vault.path = path;
    state.list.loadVault(services);
    // A path still set after loading is taken as an opened vault and added to the favorites.
    if (!state.vault.path.empty()) addFavorite(state.favorites, state.vault.path);
}

std::string toggleEncryption(MainState& state, Prompts& prompts) {
    // A vault with a key is already secure, so no flag changes; otherwise the flag flips and the
    // returned title follows it.
    if (!state.vault.key.empty()) {
        showInformation(prompts,
                        "Secure vaults always remain encrypted.     \nThere is no need to turn encryption On or Off.     ");
    } else if (state.vault.secure) {
        showInformation(prompts, "The 256-bit Blowfish Encryption options were disabled.      ");
        state.vault.secure = false;
    } else {
        showInformation(prompts,
                        "The 256-bit Blowfish Encryption options were enabled.      \n"
                        "Your entire vault will be encrypted when you close it.      ");
        state.vault.secure = true;
    }
    return vaultWindowTitle(state.vault.secure);
}

void runCloseSequence(MainState& state, ListServices& services) {
    // Compaction comes first because it needs the open connection; it is skipped when none was
    // requested or no vault is open.
    if (state.optimizeRequested && state.vault.open)
        compactAsked(state.vault, services.prompts, services.progress, state.optimizeRequested);
    closeVault(state.vault, services.hooks);
    // The encrypt hook runs only after the vault is closed, and only when one is set.
    if (services.hooks.encryptOnClose) services.hooks.encryptOnClose(state.vault);
    settings::writeFavorites(services.folders, state.favorites);
    state.favorites.clear();
    state.filters.clear();
    services.progress.setStatus("Removing Cached Data - Please wait...");
    state.list.clear();
    services.progress.setStatus("");
    services.progress.setStatus("Removing Temporary Files - Please wait...");
    settings::writeBoost(services.folders, state.boost);
    emptyFolder(services.folders.temp());
    // Never the folders of runs still going beside this one.
    removeAbandonedScratchFolders(services.folders.sharedTemp());
}

}  // namespace arkelon
