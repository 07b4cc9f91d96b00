/*
 * Implements the main window's vault commands. Open, New and Favorites each end in switchToVault,
 * which closes the current vault and loads the new one in a fixed order. Each reports through
 * VaultViewChange what must be drawn again, and an empty VaultViewChange means nothing changed.
 * findFavorite compares favorites without regard to letter case, and addFavorite and
 * followConversion avoid adding an entry that differs from another only in case.
 */
#include "app/vault_management.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "app/item_list.h"
#include "app/main_state.h"
#include "app/remembered_folder.h"
#include "app/synchronize_opened_files.h"
#include "core/common/path_rules.h"
#include "core/ops/vault_verify.h"
#include "core/ports/file_type_names.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/ports/result_log.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"
#include "core/store/vault_queries.h"

namespace arkelon {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNeedsVault = "Please open a vault first.      ";

bool hasVaultPath(const MainState& state, Prompts& prompts) {
    if (!state.vault.path.empty()) return true;
    showError(prompts, kNeedsVault);
    return false;
}

// The save dialog's default extension: a name typed without one becomes a .ddb file. The
// dialog only asked about replacing the name as typed, so the completed name is asked about here.
std::optional<std::string> withVaultExtension(const std::string& chosen, Prompts& prompts) {
    // Only the file-name part is checked for a dot, so a dot in a folder name does not count; a
    // name like notes.txt is kept as typed.
    if (fileNamePart(chosen).find('.') != std::string_view::npos) return chosen;
    std::string completed = chosen + ".ddb";
    std::error_code ignored;
    if (fs::exists(completed, ignored) &&
        !askYesNo(prompts, std::string(fileNamePart(completed)) + " already exists.\nDo you want to replace it?"))
        return std::nullopt;
    return completed;
}

// Replacing the file under the open connection would leave the window writing to a file
// that no longer has a name.
bool isOpenVaultFile(const OpenVault& vault, const std::string& path) {
    if (vault.path.empty()) return false;
    std::error_code ignored;
    // equivalent also matches the same file reached under another spelling, such as a relative
    // path; on error it yields false, leaving only the string comparison.
    return path == vault.path || fs::equivalent(path, vault.path, ignored);
}

std::vector<std::string>::iterator findFavorite(std::vector<std::string>& favorites, const std::string& path) {
    // Both sides are lowered, so Vault.DDB and vault.ddb count as one favorite.
    const std::string lower = asciiLower(path);
    return std::find_if(favorites.begin(), favorites.end(),
                        [&lower](const std::string& favorite) { return asciiLower(favorite) == lower; });
}

}  // namespace

VaultViewChange switchToVault(MainState& state, ListServices& services, ResultLog& resultLog, const std::string& path,
                              const std::function<void()>& listCleared) {
    // Order matters: opened items are synchronized into the old vault before it closes, and the
    // encryptOnClose hook runs only after closeVault. Temp is emptied after the list is cleared,
    // so nothing from the old vault remains there.
    synchronizeBeforeSwitch(state, services, resultLog);
    if (state.list.filterOn()) state.list.clearFilter();
    closeVault(state.vault, services.hooks);
    if (services.hooks.encryptOnClose) services.hooks.encryptOnClose(state.vault);
    services.progress.setStatus("Removing Cached Data - Please wait...");
    state.list.clear();
    services.progress.setStatus("");
    emptyFolder(services.folders.temp());
    if (listCleared) listCleared();
    // The new path is stored before loadVault is called, and left working copies are offered only
    // after a load that succeeded.
    state.vault.path = path;
    if (state.list.loadVault(services)) synchronizeLeftCopies(state, services, resultLog);
    // Both flags are true even when the load fails, because the old vault is closed and the list
    // emptied either way.
    return {true, true};
}

void addFavorite(std::vector<std::string>& favorites, const std::string& path) {
    if (findFavorite(favorites, path) == favorites.end()) favorites.push_back(path);
}

void followConversion(std::vector<std::string>& favorites, const std::string& plainPath) {
    const auto plain = findFavorite(favorites, plainPath);
    // This goes on only when plainPath is a favorite of a plain vault, the plain file is gone, and
    // path + "s" exists, so the conversion really happened; for example a.ddb becomes a.ddbs.
    if (plain == favorites.end() || isSecureVaultPath(plainPath)) return;
    const std::string secure = plainPath + "s";
    std::error_code ignored;
    if (fs::exists(plainPath, ignored) || !fs::exists(secure, ignored)) return;
    // If a.ddbs is already a favorite, the plain entry is dropped instead of renamed, so the list
    // does not hold it twice.
    if (findFavorite(favorites, secure) == favorites.end())
        *plain = secure;
    else
        favorites.erase(plain);
}

VaultViewChange openVaultCommand(MainState& state, ListServices& services, ResultLog& resultLog,
                                 RememberedFolder& folder, const std::function<void()>& listCleared) {
    if (services.tip) services.tip("This should be used to open another vault.");
    const auto chosen = folder.openFile(services.prompts, {"Select Vault", "", "Vault (*.ddb,*.ddbs)|*.ddb; *.ddbs||", "*.ddb,*.ddbs"});
    if (!chosen) return {};
    const VaultViewChange change = switchToVault(state, services, resultLog, *chosen, listCleared);
    // The favorite is taken from the state after the switch, and only when that path is not empty.
    if (!state.vault.path.empty()) addFavorite(state.favorites, state.vault.path);
    return change;
}

VaultViewChange newVaultCommand(MainState& state, ListServices& services, ResultLog& resultLog,
                                RememberedFolder& folder, const std::function<void()>& listCleared) {
    if (services.tip) services.tip("This should be used to create new vaults.");
    const auto chosen = folder.saveFile(services.prompts, {"Create New Vault", "", "Vault (*.ddb)|*.ddb||", "*.ddb"});
    if (!chosen) return {};
    // withVaultExtension may add .ddb and ask about replacing the completed name; a No ends the
    // command before anything is written.
    const auto target = withVaultExtension(*chosen, services.prompts);
    if (!target) return {};
    const std::string name(fileNamePart(*target));
    // This is refused before the template is written, because creating the vault would replace the
    // file under the live connection.
    if (isOpenVaultFile(state.vault, *target)) {
        showError(services.prompts, "Vault " + name + " is open and cannot be replaced. Please open another vault first.     ");
        return {};
    }
    if (const Outcome created = createVaultFromTemplate(*target); !created) {
        showOutcome(services.prompts, created);
        return {};
    }
    if (!askYesNo(services.prompts,
                  "Vault " + name + " was created successfully. Do you want to open it now?     "))
        return {};
    return switchToVault(state, services, resultLog, *target, listCleared);
}

VaultViewChange favoriteVaultsCommand(MainState& state, ListServices& services, ResultLog& resultLog,
                                      const ShowPathList& showPathList, const std::function<void()>& listCleared) {
    if (!hasVaultPath(state, services.prompts)) return {};
    if (state.favorites.empty()) {
        showInformation(services.prompts, "No favorite vaults were found.     ");
        return {};
    }
    const auto result = showPathList(pathListSettings(PathListMode::FavoriteVaults, state.favorites, state.vault.path));
    if (!result) return {};
    // The rows are taken back only when the list reports a removal; otherwise the favorites stay
    // as they were.
    if (result->removed) state.favorites = result->rows;
    const std::string& chosen = result->chosenVault;
    // An empty choice means the list closed without a vault being picked; any removals were still
    // kept.
    if (chosen.empty()) return {};
    // Checked before anything closes: a vault that is gone must not cost the one that is open.
    std::error_code ignored;
    if (!fs::exists(chosen, ignored)) {
        if (askYesNo(services.prompts, "Vault " + chosen + " no longer exists.     \n"
                                       "Do you want to remove it from your favorite vaults?     ")) {
            // The entry is found without regard to letter case, so it is removed even when stored
            // with other capitals.
            if (const auto gone = findFavorite(state.favorites, chosen); gone != state.favorites.end())
                state.favorites.erase(gone);
        }
        return {};
    }
    return switchToVault(state, services, resultLog, chosen, listCleared);
}

void vaultDetailsCommand(MainState& state, ListServices& services, const FileTypeNames& types,
                         const ShowVaultDetails& showDetails) {
    if (!hasVaultPath(state, services.prompts)) return;
    sqlite3* db = state.vault.connection.get();
    if (countItems(db) == 0) {
        showInformation(services.prompts, "Please add at least one item to your vault first.      ");
        return;
    }
    Progress& progress = services.progress;
    progress.setWaitCursor(true);
    progress.setStatus("Calculating Vault Statistics - Please wait...");
    progress.repaint();
    // When vaultStatistics yields nothing, no dialog is shown, but the wait cursor is still turned
    // off and the status line restored.
    const auto lines = vaultStatistics(db);
    progress.setWaitCursor(false);
    if (lines) showDetails(*lines);
    progress.setStatus(state.list.selectedItemStatus(db, types));
    progress.repaint();
}

void verifyVaultCommand(MainState& state, ListServices& services, const FileTypeNames& types, ResultLog& log) {
    if (!hasVaultPath(state, services.prompts)) return;
    Progress& progress = services.progress;
    progress.setWaitCursor(true);
    progress.showBar(true);
    progress.setStatus("Verifying Vault Items - Press ESC key to cancel...");
    progress.repaint();
    std::atomic<bool> cancelled{false};
    // The boost setting is clamped before use; for example 0 becomes 1 and 25 becomes 10.
    const VerifySettings settings{state.vault.path, static_cast<unsigned>(std::clamp(state.boost, 1, 10))};
    const VerifyReport report =
        verifyVault(state.vault.connection.get(), settings, [&](size_t checked, size_t total) {
            progress.setRange(0, static_cast<int>(total));
            progress.setPosition(static_cast<int>(checked));
            progress.repaint();
            if (progress.takeEscape()) cancelled = true;
        }, cancelled);
    progress.showBar(false);
    progress.setWaitCursor(false);
    progress.setStatus(state.list.selectedItemStatus(state.vault.connection.get(), types));
    progress.repaint();
    log.show("Arkelon Verify Log", verifyReportLines(report));
}

void optimizeRequestCommand(MainState& state, Prompts& prompts) {
    if (!hasVaultPath(state, prompts)) return;
    showInformation(prompts, "Your vault will be optimized when you close Arkelon.      ");
    state.optimizeRequested = true;
}

std::string aboutCaption(const OpenVault& vault) {
    std::string caption = "Arkelon 2008 X4.1";
    if (!vault.path.empty()) caption += "    Vault: " + std::string(fileNamePart(vault.path));
    return caption;
}

}  // namespace arkelon
