/*
 * Runs the one-column list dialog. pathListSettings fills the title, heading and switches for a
 * mode, and PathList applies them to Add, Remove, double click and Save. The rows live in
 * settings_, and RowSelection keeps the selection against the current row count. Save copies the
 * rows into result_, which stays empty until Save succeeds, and removing vault rows sets removed_,
 * which Save reports.
 */
#include "app/path_list.h"

#include <algorithm>
#include <filesystem>

#include "core/common/path_rules.h"
#include "core/ports/prompts.h"

namespace arkelon {

namespace fs = std::filesystem;

namespace {

// Read-only files go too, as their owner would expect; a file that still cannot go stays.
void deleteQuietly(const std::string& path) {
    // Errors are swallowed. Adding owner write permission first lets a read-only file be removed,
    // and a failed removal leaves the file in place with no message.
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove(path, ignored);
}

}  // namespace

PathListSettings pathListSettings(PathListMode mode, std::vector<std::string> rows, std::string openVault) {
    PathListSettings settings;
    settings.rows = std::move(rows);
    // Only ExcludedFolders may add. Only SyncReports and FavoriteVaults have file rows, and only
    // FavoriteVaults keeps openVault, which the other modes drop.
    switch (mode) {
        case PathListMode::ExcludedFolders:
            settings.title = "Exclude Folders";
            settings.heading = "Folders";
            settings.mayAdd = true;
            break;
        case PathListMode::SearchResults:
            settings.title = "Darar Uvid Search Results";
            settings.heading = "Files";
            break;
        case PathListMode::SyncReports:
            settings.title = "Synchronize Reports - double click to view";
            settings.heading = "Logs";
            settings.fileRows = true;
            break;
        case PathListMode::FavoriteVaults:
            settings.title = "Favorite Vaults";
            settings.heading = "Vaults";
            settings.fileRows = true;
            settings.vaultRows = true;
            settings.openVault = std::move(openVault);
            break;
    }
    return settings;
}

PathList::PathList(PathListSettings settings, PathListServices services)
    : settings_(std::move(settings)), services_(std::move(services)) {
    // A non-empty list starts with its first row selected, so Remove is enabled at once.
    if (!settings_.rows.empty()) select(0);
}

void PathList::select(int row) { selection_.select(row, count()); }

void PathList::setSelection(std::vector<int> rows, int current) { selection_.set(std::move(rows), current, count()); }

void PathList::moveSelection(int step) { selection_.move(step, count()); }

bool PathList::add() {
    if (!settings_.mayAdd) return false;
    if (services_.tip) services_.tip("This should be used to exclude any folder and its all subfolders from your search.");
    const auto folder = services_.prompts.chooseFolder({"Select Folder To Exclude...", "", "", ""});
    // Cancel and an empty answer both leave the list unchanged.
    if (!folder || folder->empty()) return false;
    if (isRootFolder(*folder)) {
        showError(services_.prompts, "Please select only folders and not drives.    ");
        return false;
    }
    // Duplicates are found by exact string comparison, so the same folder spelled another way is
    // added a second time.
    if (std::find(settings_.rows.begin(), settings_.rows.end(), *folder) != settings_.rows.end()) {
        showError(services_.prompts, *folder + " is already in your exclude list.    ");
        return false;
    }
    settings_.rows.push_back(*folder);
    select(static_cast<int>(settings_.rows.size()) - 1);
    return true;
}

std::string_view PathList::removeTip() const {
    if (settings_.mayAdd) return "This should be used to include any excluded folder and its all subfolders back in your search.";
    if (settings_.vaultRows) return "This should be used to manage your vaults.";
    if (settings_.fileRows) return "This should be used to view and delete sychronize reports.";
    return "This should be used to excluded any files found from loading into your vault.";
}

void PathList::dropFileOf(const std::string& path) {
    if (settings_.vaultRows) {
        // With no vault open, removing a vault row only takes it off the list: no file is deleted
        // and nothing is asked.
        if (settings_.openVault.empty()) return;
        // The vault open in the main window is never deleted from here; the user only gets a
        // message.
        if (path == settings_.openVault) {
            showInformation(services_.prompts, "If you also want to permanently delete: " + path +
                                                   ", then you should close it first.     ");
        } else if (askYesNo(services_.prompts, "Do you also want to permanently delete: " + path + "?")) {
            deleteQuietly(path);
        }
    } else if (settings_.fileRows) {
        deleteQuietly(path);
    }
}

void PathList::remove() {
    if (selection_.empty()) return;
    if (services_.tip) services_.tip(removeTip());
    // Rows are marked and then dropped in one pass, so that removing many rows of a long
    // result list costs one pass and not one shift of the list per row.
    std::vector<bool> gone(settings_.rows.size(), false);
    // Each selected row's file is handled before any row moves, so the indices still point at the
    // right paths.
    for (const int row : selection_.rows()) {
        dropFileOf(settings_.rows[static_cast<size_t>(row)]);
        gone[static_cast<size_t>(row)] = true;
    }
    // Stable compaction: kept rows slide down in order. For example, rows a, b, c, d with b and d
    // gone become a, c after one pass.
    size_t kept = 0;
    for (size_t row = 0; row < settings_.rows.size(); ++row) {
        if (gone[row]) continue;
        if (kept != row) settings_.rows[kept] = std::move(settings_.rows[row]);
        ++kept;
    }
    settings_.rows.resize(kept);
    if (settings_.vaultRows) removed_ = true;
    // This runs after resize so that the selection is fitted to the new count.
    selection_.selectAfterRemoval(count());
}

bool PathList::doubleClick(int row) {
    select(row);
    // If select leaves no current row, for example for a row outside the list, nothing happens.
    if (current() < 0) return false;
    // Vault rows pick the vault; opening a vault file with another program is not what is meant.
    if (settings_.vaultRows) return save();
    // File rows open in the desktop's application while the list stays open, so this returns
    // false.
    if (settings_.fileRows && services_.openFile) services_.openFile(settings_.rows[static_cast<size_t>(current())]);
    return false;
}

bool PathList::save() {
    PathListResult result;
    if (settings_.vaultRows) {
        // Vault rows need a current row to save; the other modes save with none.
        if (current() < 0) {
            showError(services_.prompts, "Please select the vault you want to open first.    ");
            return false;
        }
        const std::string& chosen = settings_.rows[static_cast<size_t>(current())];
        // Picking the vault that is already open leaves chosenVault empty, so the caller has
        // nothing to reopen.
        if (chosen != settings_.openVault) result.chosenVault = chosen;
        result.removed = removed_;
    }
    result.rows = settings_.rows;
    result_ = std::move(result);
    return true;
}

}  // namespace arkelon
