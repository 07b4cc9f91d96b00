#pragma once
// Storing one file in the open vault: the add operation the Add command, drag and drop and
// other callers share. The window applies the outcome to its list afterwards:
// it unselects its rows, switches the text filter off when asked, adds the records, reloads
// the categories box when asked, and refreshes the count and the buttons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/item_row.h"

namespace arkelon {

struct ChangeLog;
struct FileToStore;
struct PackedFile;
struct RevisionOutcome;
struct StoreFileOptions;
struct StoreFileResult;
struct OpenVault;
class Progress;
class Prompts;

struct AddOutcome;

// What the add logic borrows from the main window.
struct AddContext {
    OpenVault& vault;
    Prompts& prompts;
    Progress& progress;
    const ChangeLog& changeLog;
    const std::vector<std::string>& compressionFilters;
    // The categories box's text; "all categories" shows every item.
    std::string shownCategory;
    // The list's text filter; the first new item switches it off.
    bool filterOn = false;
    // Optional: told after each file of a multi-file add what was stored so far, so the list
    // can show each item as soon as it is stored.
    std::function<void(const AddOutcome& soFar)> stored = {};
};

struct AddedItem {
    // The item cache's record of the stored revision.
    ItemRow row;
    // False when the item went to a category the list does not show: cache only.
    bool listed = true;
    // The revision row.rowKey was overwritten in place: only its description, date and
    // size text are new.
    bool replaced = false;
};

struct AddOutcome {
    std::vector<AddedItem> items;
    // Switch the text filter off before adding the records.
    bool filterSwitchedOff = false;
    // The category table changed: reload the categories box.
    bool categoriesChanged = false;
};

// The list's record of a stored revision.
ItemRow rowOf(const std::string& path, int64_t revision, const std::string& description, const std::string& date,
              const PackedFile& packed, std::string category);

// The category a new item goes to; asks when the caller gave none.
std::string categoryFor(AddContext& context, AddOutcome& outcome, const std::string& given, bool refresh);

// Why nothing was stored: an information box for unchanged content, else an error box.
void showProblem(Prompts& prompts, const StoreFileResult& result);

// The "Add Description" entry; "none" when the user cancels.
std::string askDescription(Prompts& prompts);

// What the status line says while a file is stored, and where a new revision goes: the
// category given, or the one asked for when it is empty.
struct StoreStep {
    std::string updating;
    std::string adding;
    std::string category;
    bool refreshCategories = false;
};

// Stores a file read already as the revision question decided: a replaced revision keeps its
// category; a new one switches the text filter off and goes to the step's category. What was
// stored lands in `outcome`; the caller tells the user of a failure.
StoreFileResult storeRevision(AddContext& context, AddOutcome& outcome, const std::string& path,
                              const FileToStore& file, StoreFileOptions options, const RevisionOutcome& revision,
                              const StoreStep& step);

// One existing file. An empty description or category is asked for; "none" is a valid value
// for both and asks nothing. `refreshCategories` tells that the caller changed the category
// table. Everything is reported to the user; what was stored lands in `outcome`.
void addFile(AddContext& context, AddOutcome& outcome, const std::string& path, const std::string& description,
             const std::string& category, bool refreshCategories);

}  // namespace arkelon
