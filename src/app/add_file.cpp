/*
 * Stores one file in the open vault and records what was stored in an AddOutcome for the window to
 * apply. addFile reads the file first and stops with a box if the read is refused. It asks for a
 * description only after that, then lets the revision question decide whether to replace the
 * highest revision, store a new one, or skip. storeRevision performs the store, and on success
 * pushes an ItemRow built by rowOf into the outcome. Along the way categoryFor and storeRevision
 * may raise the outcome's flags for a changed category table and a switched-off filter.
 */
#include "app/add_file.h"

#include "app/categories.h"
#include "app/item_list.h"
#include "app/revision_questions.h"
#include "core/common/size_text.h"
#include "core/ops/store_file.h"
#include "core/ports/progress.h"
#include "core/ports/prompts.h"
#include "core/ports/reason_text.h"
#include "core/store/category_store.h"
#include "core/store/change_log.h"
#include "core/store/open_vault.h"
#include "core/store/revisions.h"

namespace arkelon {

ItemRow rowOf(const std::string& path, int64_t revision, const std::string& description, const std::string& date,
              const PackedFile& packed, std::string category) {
    // The row key joins path and revision with "|", so "/a/b.txt" at revision 3 gets the key
    // "/a/b.txt|3". The size column is formatted from the packed regsize, and the last column is
    // always "none".
    return {path + "|" + std::to_string(revision),
            shortName(path),
            description,
            date,
            sizeText(packed.regsize),
            std::to_string(revision),
            std::move(category),
            "none"};
}

std::string categoryFor(AddContext& context, AddOutcome& outcome, const std::string& given, bool refresh) {
    // A category given by the caller is used without asking; `refresh` then only marks the outcome
    // so the caller reloads the categories box.
    if (!given.empty()) {
        if (refresh) outcome.categoriesChanged = true;
        return given;
    }
    if (!askYesNo(context.prompts, "Do you also want to assign a category?     ")) return "none";
    // The dialog may change the category table even when nothing is chosen, so that flag is
    // reported independently of `choice.chosen`.
    const CategoryChoice choice = chooseCategory(context.prompts, context.vault.connection.get(), "");
    if (choice.tableChanged) outcome.categoriesChanged = true;
    return choice.chosen ? choice.category : "none";
}

void showProblem(Prompts& prompts, const StoreFileResult& result) {
    // Unchanged content is not treated as a failure, so it gets an information box; every other
    // status gets an error box with the same padded reason.
    if (result.status == StoreStatus::Unchanged)
        showInformation(prompts, paddedText(result.reason));
    else
        showError(prompts, paddedText(result.reason));
}

std::string askDescription(Prompts& prompts) {
    const auto entered = prompts.enterText({"Add Description", TextEntryMode::Description, {}, {}});
    // Cancelling the entry yields "none", which is then stored like any typed description.
    return entered ? entered->text : "none";
}

StoreFileResult storeRevision(AddContext& context, AddOutcome& outcome, const std::string& path,
                              const FileToStore& file, StoreFileOptions options, const RevisionOutcome& revision,
                              const StoreStep& step) {
    Progress& progress = context.progress;
    sqlite3* db = context.vault.connection.get();
    StoreFileResult stored;
    // Replace overwrites revision.highest in place and keeps its category, so the row carries an
    // empty category and `replaced` set. Any other decision stores a new revision; addFile returns
    // before this call on Skip.
    if (revision.decision == RevisionDecision::Replace) {
        progress.setStatus(step.updating);
        progress.repaint();
        options.revision = RevisionChoice::ReplaceRevision;
        options.replacedRevision = revision.highest;
        stored = storeReadFile(db, file, options);
        if (stored.status == StoreStatus::Stored)
            outcome.items.push_back({rowOf(path, revision.highest, options.description, file.date, file.packed, {}),
                                     true, true});
    } else {
        // Only the first new revision after the filter was on flips the outcome flag. This happens
        // before the category question and the store, so it stands even if the store then fails.
        if (context.filterOn) {
            context.filterOn = false;
            outcome.filterSwitchedOff = true;
        }
        options.category = categoryFor(context, outcome, step.category, step.refreshCategories);
        progress.setStatus(step.adding);
        progress.repaint();
        stored = storeReadFile(db, file, options);
        if (stored.status == StoreStatus::Stored) {
            // A row in a category the list does not show still goes into the outcome, with
            // `listed` false, so the item cache learns of it.
            const bool listed =
                context.shownCategory == options.category || context.shownCategory == kAllCategories;
            if (!listed)
                showInformation(context.prompts,
                                "File was added successfully. \nHowever, you will not see it until you change your "
                                "current category.      ");
            outcome.items.push_back(
                {rowOf(path, stored.revision, options.description, file.date, file.packed, options.category), listed,
                 false});
        }
    }
    // The status line is cleared on both branches, whether or not anything was stored.
    progress.setStatus("");
    return stored;
}

void addFile(AddContext& context, AddOutcome& outcome, const std::string& path, const std::string& description,
             const std::string& category, bool refreshCategories) {
    // An empty path returns before any prompt or read.
    if (path.empty()) return;
    Prompts& prompts = context.prompts;
    Progress& progress = context.progress;
    sqlite3* db = context.vault.connection.get();
    const std::string name = shortName(path);

    auto read = readFileToStore(db, path, context.compressionFilters, &progress);
    // A refused read carries a StoreFileResult instead of a FileToStore, and its reason is shown
    // as is.
    if (const auto* refused = std::get_if<StoreFileResult>(&read)) {
        showProblem(prompts, *refused);
        return;
    }
    const FileToStore& file = std::get<FileToStore>(read);
    // Only now, so that a refused file does not throw a typed description away.
    const std::string keyword = description.empty() ? askDescription(prompts) : description;

    const RevisionOutcome revision = decideRevision(db, path, false, prompts);
    // Skip ends the add silently; the wait cursor is not yet on, so nothing needs undoing.
    if (revision.decision == RevisionDecision::Skip) return;

    // The wait cursor stays on until after a failure box is shown, and is cleared on both
    // outcomes.
    progress.setWaitCursor(true);
    const StoreFileResult stored = storeRevision(context, outcome, path, file,
                                                 {keyword, {}, context.compressionFilters}, revision,
                                                 {"Updating " + name, "Adding " + name, category, refreshCategories});
    if (stored.status == StoreStatus::Stored) {
        // The change log gets a line only when the description was asked for here; callers passing
        // their own description write none.
        if (description.empty()) context.changeLog.write(context.vault, "Added: " + path);
    } else {
        showProblem(prompts, stored);
    }
    progress.setWaitCursor(false);
}

}  // namespace arkelon
