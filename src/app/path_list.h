#pragma once
// The rules of the one-column path list shared by the exclude list, the search results, the
// synchronize reports and the favorite vaults: what each button does, what the list hands back.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/row_selection.h"

namespace arkelon {

class Prompts;

enum class PathListMode { ExcludedFolders, SearchResults, SyncReports, FavoriteVaults };

struct PathListSettings {
    std::string title;
    std::string heading;
    std::vector<std::string> rows;
    bool mayAdd = false;
    // Rows name files: Remove deletes them, double click opens them.
    bool fileRows = false;
    // Rows name vault files: Save picks one, Remove offers to delete it.
    bool vaultRows = false;
    // The vault open in the main window (vault rows only).
    std::string openVault;
};

// Title, heading and switches of one of the four modes.
PathListSettings pathListSettings(PathListMode mode, std::vector<std::string> rows, std::string openVault = {});

// What a saved list hands back.
struct PathListResult {
    std::vector<std::string> rows;
    // Vault rows: the picked vault, empty when it is the one already open.
    std::string chosenVault;
    // Vault rows: some row left the list.
    bool removed = false;
};

struct PathListServices {
    Prompts& prompts;
    std::function<void(std::string_view sentence)> tip;
    // Opens a file with the desktop's application for it.
    std::function<void(const std::string& path)> openFile;
};

class PathList {
public:
    PathList(PathListSettings settings, PathListServices services);

    const PathListSettings& settings() const { return settings_; }
    const std::vector<std::string>& rows() const { return settings_.rows; }
    // Selected rows in list order.
    const std::vector<int>& selection() const { return selection_.rows(); }
    // The row that counts when several are selected; -1 for none.
    int current() const { return selection_.current(); }
    bool addEnabled() const { return settings_.mayAdd; }
    bool removeEnabled() const { return !selection_.empty(); }

    // A click: only this row is selected.
    void select(int row);
    // Several rows selected in the view; `current` is the last one clicked.
    void setSelection(std::vector<int> rows, int current);
    // Up and Down keys.
    void moveSelection(int step);

    // Asks for a folder to exclude; true when a row was appended.
    bool add();
    void remove();
    // True when the list closes.
    bool doubleClick(int row);
    bool save();

    // Empty after Cancel or before Save.
    const std::optional<PathListResult>& result() const { return result_; }

private:
    std::string_view removeTip() const;
    // Deletes or keeps one removed row's file as the mode says.
    void dropFileOf(const std::string& path);

    int count() const { return static_cast<int>(settings_.rows.size()); }

    PathListSettings settings_;
    PathListServices services_;
    RowSelection selection_;
    bool removed_ = false;
    std::optional<PathListResult> result_;
};

}  // namespace arkelon
