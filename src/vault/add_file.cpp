/*
 * Adds one file from disk to the open vault, as a new item or as a revision of one, asking the
 * user only what each step needs. addFile reads and packs the file first, then asks for a
 * description, then lets decideRevision choose between replace, new revision and skip. Only after
 * that is the row stored, and a category is chosen only on the new-revision path. Results go back
 * to the caller through AddOutcome: the list rows to add, and whether categories or the list
 * filter changed.
 */
#include "vault/add_file.h"

#include "app/item_list.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "ui/reason_text.h"
#include "vault/category_store.h"
#include "vault/change_log.h"
#include "vault/open_vault.h"
#include "vault/revision.h"
#include "vault/size_text.h"
#include "vault/store_file.h"

namespace arkelon {

namespace {

// The row key joins path and revision with "|", for example "/home/a.txt" at revision 3 gives
// "/home/a.txt|3". The last column is always "none" here.
ItemRow rowOf(const std::string& path, int64_t revision, const std::string& description, const std::string& date,
              const PackedFile& packed, std::string category) {
    return {path + "|" + std::to_string(revision),
            shortName(path),
            description,
            date,
            sizeText(packed.regsize),
            std::to_string(revision),
            std::move(category),
            "none"};
}

// The category a new item goes to; asks when the caller gave none.
std::string categoryFor(AddContext& context, AddOutcome& outcome, const std::string& given, bool refresh) {
    // A category the caller passed in is used without asking, and with refresh set the category
    // table is reported as changed.
    if (!given.empty()) {
        if (refresh) outcome.categoriesChanged = true;
        return given;
    }
    if (!askYesNo(context.prompts, "Do you also want to assign a category?     ")) return "none";
    // Both declining and closing the chooser without a choice give "none"; categories edited
    // inside the chooser still set categoriesChanged.
    const CategoryChoice choice = chooseCategory(context.prompts, context.vault.connection.get(), "");
    if (choice.tableChanged) outcome.categoriesChanged = true;
    return choice.chosen ? choice.category : "none";
}

void showProblem(Prompts& prompts, const StoreFileResult& result, const std::string& name) {
    // Unchanged means this content is already stored as result.revision, so it is told as
    // information rather than shown as an error.
    if (result.status == StoreStatus::Unchanged)
        showSameRevision(prompts, result.revision, name);
    else
        showError(prompts, paddedText(result.reason));
}

}  // namespace

std::string askDescription(Prompts& prompts) {
    const auto entered = prompts.enterText({"Add Description", TextEntryMode::Description, {}, {}});
    // Closing the entry without text gives "none" as the description.
    return entered ? entered->text : "none";
}

void addFile(AddContext& context, AddOutcome& outcome, const std::string& path, const std::string& description,
             const std::string& category, bool refreshCategories) {
    // An empty path adds nothing and leaves outcome untouched.
    if (path.empty()) return;
    Prompts& prompts = context.prompts;
    Progress& progress = context.progress;
    sqlite3* db = context.vault.connection.get();
    const std::string name = shortName(path);

    // The result is either a refusal or the file ready to store; a refusal ends here, before any
    // question is asked.
    auto read = readFileToStore(db, path, context.compressionFilters, &progress);
    if (const auto* refused = std::get_if<StoreFileResult>(&read)) {
        showProblem(prompts, *refused, name);
        return;
    }
    const FileToStore& file = std::get<FileToStore>(read);
    // Only now, so that a refused file does not throw a typed description away.
    const std::string keyword = description.empty() ? askDescription(prompts) : description;

    // With false, a path not yet in the vault becomes a new revision without a question.
    const RevisionOutcome revision = decideRevision(db, path, false, prompts);
    // Undecided, like NewRevision, falls through to the new-revision branch below.
    if (revision.decision == RevisionDecision::Skip) return;

    progress.setWaitCursor(true);
    StoreFileOptions options{keyword, {}, context.compressionFilters};
    StoreFileResult stored;
    // Replace stores over revision.highest, so the list row carries that number and an empty
    // category.
    if (revision.decision == RevisionDecision::Replace) {
        progress.setStatus("Updating " + name);
        progress.repaint();
        options.revision = RevisionChoice::ReplaceRevision;
        options.replacedRevision = revision.highest;
        stored = storeReadFile(db, file, options);
        if (stored.status == StoreStatus::Stored)
            outcome.items.push_back({rowOf(path, revision.highest, keyword, file.date, file.packed, {}), true, true});
        progress.setStatus("");
    } else {
        // A new item switches the list filter off and reports this through outcome.
        if (context.filterOn) {
            context.filterOn = false;
            outcome.filterSwitchedOff = true;
        }
        options.category = categoryFor(context, outcome, category, refreshCategories);
        progress.setStatus("Adding " + name);
        progress.repaint();
        stored = storeReadFile(db, file, options);
        if (stored.status == StoreStatus::Stored) {
            // The new row is visible only when the list shows its category or all categories;
            // otherwise the user is told.
            const bool listed =
                context.shownCategory == options.category || context.shownCategory == kAllCategories;
            if (!listed)
                showInformation(prompts,
                                "File was added successfully. \nHowever, you will not see it until you change your "
                                "current category.      ");
            // stored.revision is the number storeReadFile gave the new revision.
            outcome.items.push_back(
                {rowOf(path, stored.revision, keyword, file.date, file.packed, options.category), listed, false});
        }
        progress.setStatus("");
    }

    if (stored.status == StoreStatus::Stored) {
        // Only an add whose description was not passed in by the caller writes a change-log line.
        if (description.empty()) context.changeLog.write(context.vault, "Added: " + path);
    } else {
        showProblem(prompts, stored, name);
    }
    // Every path that set the wait cursor at the start of storing resets it here; the Skip return
    // comes before it was set.
    progress.setWaitCursor(false);
}

}  // namespace arkelon
