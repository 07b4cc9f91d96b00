#pragma once
// The commands that choose the main window's vault and describe it: Open, New, the favorite
// vaults, the details, the optimize request and the About caption. They change the window's
// state and say what the window must draw again.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/path_list.h"

namespace arkelon {

struct MainState;
struct ListServices;
struct OpenVault;
class FileTypeNames;
class Prompts;
class RememberedFolder;
class ResultLog;

// What the window draws again after a vault command.
struct VaultViewChange {
    // Rows, categories, count, path field and enabling rules.
    bool listReloaded = false;
    // vaultWindowTitle(state.vault.secure): each open sets the title.
    bool titleChanged = false;
};

// Shows the path list with these settings and hands back what it returned (empty on Cancel).
using ShowPathList = std::function<std::optional<PathListResult>(const PathListSettings&)>;
using ShowVaultDetails = std::function<void(const std::array<std::string, 4>& lines)>;

// The shared sequence once the new path is known: the opened items synchronized into the
// vault they came from, filter off, "Close" and close, encryption on close, list and cache
// dropped, Temp emptied, then the full load of `path` and the offer to synchronize working
// copies left from it. `listCleared` (optional) lets the window show the emptied list before
// the load starts.
VaultViewChange switchToVault(MainState& state, ListServices& services, ResultLog& resultLog, const std::string& path,
                              const std::function<void()>& listCleared = {});

// Appends the path unless the list holds it already in any letter case.
void addFavorite(std::vector<std::string>& favorites, const std::string& path);

// After the encryption step of closing: a plain vault converted into path + "s" stays a
// favorite under its new name.
void followConversion(std::vector<std::string>& favorites, const std::string& plainPath);

VaultViewChange openVaultCommand(MainState& state, ListServices& services, ResultLog& resultLog,
                                 RememberedFolder& folder, const std::function<void()>& listCleared = {});
VaultViewChange newVaultCommand(MainState& state, ListServices& services, ResultLog& resultLog,
                                RememberedFolder& folder, const std::function<void()>& listCleared = {});
VaultViewChange favoriteVaultsCommand(MainState& state, ListServices& services, ResultLog& resultLog,
                                      const ShowPathList& showPathList, const std::function<void()>& listCleared = {});

// Shows the four statistics lines, then puts the selected row's text back on the status line.
void vaultDetailsCommand(MainState& state, ListServices& services, const FileTypeNames& types,
                         const ShowVaultDetails& showDetails);

// Reads every item of the open vault back (Vault Details' Verify) and shows what was found in
// "Arkelon Verify Log"; Escape stops it between items.
void verifyVaultCommand(MainState& state, ListServices& services, const FileTypeNames& types, ResultLog& log);

void optimizeRequestCommand(MainState& state, Prompts& prompts);

// "Arkelon 2008 X4.1", with the open vault's file name after it.
std::string aboutCaption(const OpenVault& vault);

}  // namespace arkelon
