/*
 * Keeps the Find Files dialog's search criteria and runs the search. Each setter edits criteria_
 * and then calls changed, which rebuilds the HTML summary and writes it to the help page in Temp.
 * The start folder, excluded folders, file types and saved searches come from callbacks in
 * FindFilesServices, and an empty callback makes its button do nothing. find checks the dates and
 * the name text, runs fileSearch with a callback that repaints at most every 40 ms and lets Esc
 * cancel after a question, then offers to save criteria that were not loaded.
 */
#include "app/find_files.h"

#include <algorithm>
#include <chrono>

#include "app/help_page.h"
#include "app/search_summary.h"
#include "core/ops/file_search.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

namespace {

using Clock = std::chrono::steady_clock;
// Painting the status line and looking at the keyboard for every folder would cost more than
// the walk itself.
constexpr auto kRepaintInterval = std::chrono::milliseconds(40);

}  // namespace

// The To date starts at today, and the summary page is written before the dialog shows anything.
FindFiles::FindFiles(FindFilesServices services, SearchDate now) : services_(std::move(services)), now_(now) {
    criteria_.to = now_;
    changed();
}

std::vector<int> FindFiles::years() const {
    std::vector<int> years;
    // The range covers at least kFirstSearchYear, even when today's year is earlier.
    for (int year = kFirstSearchYear; year <= std::max(now_.year, kFirstSearchYear); ++year) years.push_back(year);
    return years;
}

void FindFiles::changed() {
    summary_ = searchSummaryHtml(criteria_);
    writeHelpPage(helpPagePath(services_.folders.temp()), summary_);
}

void FindFiles::setDateFilter(bool on) {
    criteria_.dateFilter = on;
    // Turning the date filter on or off resets the range to today and clears keepCurrent.
    criteria_.from = {};
    criteria_.to = now_;
    criteria_.keepCurrent = false;
    changed();
}

void FindFiles::setFrom(SearchDate date) {
    criteria_.from = clampedDay(date);
    changed();
}

void FindFiles::setTo(SearchDate date) {
    // keepCurrent survives only when its box was shown before the new To date and is still shown
    // after it.
    const bool wasShown = keepCurrentShown();
    criteria_.to = clampedDay(date);
    // The box starts unchecked whenever it appears again.
    if (!wasShown && keepCurrentShown()) criteria_.keepCurrent = false;
    if (!keepCurrentShown()) criteria_.keepCurrent = false;
    changed();
}

void FindFiles::keepCurrentClicked(bool checked) {
    if (!checked) {
        criteria_.keepCurrent = false;
    } else {
        // Checking the box asks first; answering No leaves it unchecked.
        criteria_.keepCurrent =
            askYesNo(services_.prompts,
                     "This will automatically adjust your \"To Date\" to match the current date.    \n"
                     "Any time you use this search it will always match the current date.    \n\n"
                     "Do you want to activate this setting?     ");
    }
    changed();
}

void FindFiles::setSizeFilter(bool on) {
    criteria_.sizeFilter = on;
    // Turning the size filter on or off resets the mode and the size to their defaults.
    criteria_.sizeMode = SizeMode::AtLeast;
    criteria_.sizeKb = kDefaultSearchKb;
    changed();
}

void FindFiles::setSizeMode(SizeMode mode) {
    criteria_.sizeMode = mode;
    changed();
}

int FindFiles::sizeEntered(long long kb) {
    // An out-of-range size is clamped after the message, and the clamped value is returned for the
    // view to show.
    if (kb > kMaxSearchKb) {
        showError(services_.prompts, "Max Search Size is: 100000 KB.      ");
        kb = kMaxSearchKb;
    } else if (kb < kMinSearchKb) {
        showError(services_.prompts, "Min Search Size is: 1 KB.      ");
        kb = kMinSearchKb;
    }
    criteria_.sizeKb = static_cast<int>(kb);
    changed();
    return criteria_.sizeKb;
}

void FindFiles::setNameFilter(bool on) {
    criteria_.nameFilter = on;
    criteria_.nameText.clear();
    changed();
}

std::string FindFiles::nameEntered(const std::string& text) {
    criteria_.nameText = text;
    // Length is counted in characters, and over-long text is cut to kMaxNameText characters rather
    // than refused.
    if (characterCount(text) > kMaxNameText) {
        showError(services_.prompts, "Max file name search size is: 15 characters.     ");
        criteria_.nameText = firstCharacters(text, kMaxNameText);
    }
    changed();
    return criteria_.nameText;
}

void FindFiles::setFast(bool on) {
    criteria_.fast = on;
    changed();
}

void FindFiles::chooseStartFolder() {
    if (services_.tip) services_.tip("This should be used to specify your search starting point.");
    const auto folder = services_.prompts.chooseFolder({"Select Drive or Folder To Search...", {}, {}, {}});
    // A cancelled choice or an empty folder keeps the previous start folder.
    if (!folder || folder->empty()) return;
    criteria_.startFolder = *folder;
    changed();
}

void FindFiles::editExcludedFolders() {
    if (services_.tip) services_.tip("This should be used to exclude any folders from your search.");
    if (!services_.pathList) return;
    // The excluded folders are replaced only when the dialog returns saved rows.
    const auto saved = services_.pathList(pathListSettings(PathListMode::ExcludedFolders, criteria_.excludedFolders));
    if (!saved) return;
    criteria_.excludedFolders = saved->rows;
    changed();
}

void FindFiles::chooseFileTypes() {
    if (services_.tip) services_.tip("This should be used to specify your file types for the search.");
    if (!services_.fileFormats) return;
    const auto types = services_.fileFormats(criteria_.fileTypes);
    // A cancelled or empty answer keeps the current file types.
    if (!types || types->empty()) return;
    criteria_.fileTypes = *types;
    changed();
}

void FindFiles::loadSavedSearch() {
    if (services_.tip) services_.tip("This should be used to load any previously saved search.");
    if (!services_.savedSearches) return;
    const auto record = services_.savedSearches();
    if (!record) return;
    // The record is applied together with today's date.
    applySavedSearch(criteria_, *record, now_);
    changed();
}

std::optional<FoundFiles> FindFiles::find(Progress& progress) {
    Prompts& prompts = services_.prompts;
    // The date range is checked before the status line changes.
    if (criteria_.dateFilter && criteria_.from > criteria_.to) {
        showError(prompts, "From Date can't be after To Date.    ");
        return std::nullopt;
    }
    progress.setStatus("Press ESC key to cancel...");
    progress.repaint();
    if (criteria_.nameFilter && criteria_.nameText.empty()) {
        showError(prompts, "Filter results by name is empty.     ");
        return std::nullopt;
    }

    // lastPaint starts at now, so the first repaint and Esc check wait at least 40 ms.
    auto lastPaint = Clock::now();
    const SearchResult result = fileSearch(
        criteria_, services_.vaultPath, [&](SearchPhase phase, size_t folders, size_t total) {
            // Returning false lets the search go on. Between repaints Esc is not read, so a key
            // press is noticed only on the next repaint.
            if (Clock::now() - lastPaint < kRepaintInterval) return false;
            lastPaint = Clock::now();
            // A fast search leaves out the total. For example, the status reads "Processing
            // Folders: 12 : 340 - ..." and, when fast, "Processing Folders: 12 - ...".
            if (phase == SearchPhase::Counting)
                progress.setStatus("Collecting Folders: " + std::to_string(folders) + " - Press ESC key to cancel...");
            else
                progress.setStatus("Processing Folders: " + std::to_string(folders) +
                                   (criteria_.fast ? std::string() : " : " + std::to_string(total)) +
                                   " - Press ESC key to cancel...");
            progress.repaint();
            // Esc only asks a question; No keeps searching, and the status is cleared only when
            // the user confirms.
            if (!progress.takeEscape() || !askYesNo(prompts, "Do you want to cancel search?     ")) return false;
            progress.setStatus("");
            return true;
        });
    // A cancelled search ends without a message.
    if (result.cancelled) return std::nullopt;
    progress.setStatus("");
    progress.repaint();
    if (result.files.empty()) {
        showError(prompts, "No files were found. Please change your filters.     ");
        return std::nullopt;
    }
    // Loaded searches are not offered for saving again. unsavableReason refuses some criteria with
    // its own text, and a non-zero result from appendSavedSearch counts as a failure.
    if (!criteria_.loaded && askYesNo(prompts, "Do you want to save your search settings?     ")) {
        if (const auto refusal = unsavableReason(criteria_))
            showError(prompts, *refusal);
        else if (appendSavedSearch(services_.folders.file(settings::kSearchIni), criteria_) != 0)
            showError(prompts, "Unable to save search.ini.     ");
    }
    // Folders that could not be read are passed on with the found files.
    return FoundFiles{result.files, result.unreadable};
}

}  // namespace arkelon
