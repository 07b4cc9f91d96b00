#pragma once
// The Find Files dialog's rules: the criteria it edits, the checks and messages of each field,
// its buttons, and Find, which searches and offers to save the search.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/path_list.h"
#include "core/ops/folder_walk.h"
#include "core/ops/saved_search.h"
#include "core/ops/search_criteria.h"

namespace arkelon {

class ProgramFolders;
class Progress;
class Prompts;

struct FindFilesServices {
    Prompts& prompts;
    const ProgramFolders& folders;
    std::function<void(std::string_view sentence)> tip;
    // The exclude list editor.
    std::function<std::optional<PathListResult>(const PathListSettings&)> pathList;
    // The formats dialog with the current types; the new types on Save.
    std::function<std::optional<std::string>(const std::string& current)> fileFormats;
    // The saved searches list; the chosen record on Load.
    std::function<std::optional<SavedSearch>()> savedSearches;
    // The open vault, which no search finds.
    std::string vaultPath;
};

struct FoundFiles {
    std::vector<std::string> files;
    std::vector<UnreadableFolder> unreadable;
};

class FindFiles {
public:
    FindFiles(FindFilesServices services, SearchDate now);

    const SearchCriteria& criteria() const { return criteria_; }
    // The summary page, as last written to Temp/help.htm.
    const std::string& summary() const { return summary_; }
    // The start folder shown, the root at first, is one to search.
    bool findEnabled() const { return !criteria_.startFolder.empty(); }
    // The years the date lists offer, the first to this one.
    std::vector<int> years() const;
    // The Keep current box shows only while To is today.
    bool keepCurrentShown() const { return criteria_.dateFilter && criteria_.to == now_; }

    void setDateFilter(bool on);
    void setFrom(SearchDate date);
    void setTo(SearchDate date);
    void keepCurrentClicked(bool checked);
    void setSizeFilter(bool on);
    void setSizeMode(SizeMode mode);
    // The value the field is to show, brought into range after a message.
    int sizeEntered(long long kb);
    void setNameFilter(bool on);
    // The text the field is to hold, cut after a message.
    std::string nameEntered(const std::string& text);
    void setFast(bool on);

    // New, Exclude, Filter and Past.
    void chooseStartFolder();
    void editExcludedFolders();
    void chooseFileTypes();
    void loadSavedSearch();

    // Find: the files when the dialog closes with them; nothing while it stays open.
    // `progress` is the dialog's own status line and Escape poll.
    std::optional<FoundFiles> find(Progress& progress);

private:
    void changed();

    FindFilesServices services_;
    const SearchDate now_;
    SearchCriteria criteria_;
    std::string summary_;
};

}  // namespace arkelon
