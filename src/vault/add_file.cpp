#include "vault/add_file.h"

#include "app/item_list.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "vault/change_log.h"
#include "vault/checksum.h"
#include "vault/item_insert.h"
#include "vault/open_vault.h"
#include "vault/packing.h"
#include "vault/revision.h"
#include "vault/size_text.h"
#include "vault/statement.h"

namespace arkelon {

namespace {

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
    if (!given.empty()) {
        if (refresh) outcome.categoriesChanged = true;
        return given;
    }
    if (!askYesNo(context.prompts, "Do you also want to assign a category?     ")) return "none";
    const CategoryChoice choice = context.prompts.chooseCategory(context.vault.connection.get(), "");
    if (choice.tableChanged) outcome.categoriesChanged = true;
    return choice.chosen ? choice.category : "none";
}

}  // namespace

std::string askDescription(Prompts& prompts) {
    const auto entered = prompts.enterText({"Add Description", TextEntryMode::Description, {}, {}});
    return entered ? entered->text : "none";
}

void addFile(AddContext& context, AddOutcome& outcome, const std::string& path, const std::string& description,
             const std::string& category, bool refreshCategories) {
    if (path.empty()) return;
    Prompts& prompts = context.prompts;
    Progress& progress = context.progress;
    sqlite3* db = context.vault.connection.get();
    const std::string name = shortName(path);

    const std::string date = modifiedDateText(path);

    const std::string checksum = checksumText(fileChecksum(path));
    if (checksum != "0") {
        if (const auto same = findSameChecksum(db, path, checksum)) {
            showSameRevision(prompts, *same, name);
            return;
        }
    }

    const auto packed = packFile(path, context.compressionFilters, prompts, progress);
    if (!packed) return;
    // Only now, so that a refused file does not throw a typed description away.
    const std::string keyword = description.empty() ? askDescription(prompts) : description;

    const RevisionOutcome revision = decideRevision(db, path, false, prompts);
    if (revision.decision == RevisionDecision::Skip) return;

    progress.setWaitCursor(true);
    std::string action = "add: ";
    StoreOutcome stored;
    if (revision.decision == RevisionDecision::Replace) {
        progress.setStatus("Updating " + name);
        progress.repaint();
        action = "replace: ";
        stored = replaceStoredRevision(db, path, revision.highest, keyword, date, *packed);
        if (stored.result == StoreResult::Stored)
            outcome.items.push_back({rowOf(path, revision.highest, keyword, date, *packed, {}), true, true});
        progress.setStatus("");
    } else {
        if (context.filterOn) {
            context.filterOn = false;
            outcome.filterSwitchedOff = true;
        }
        const std::string itemCategory = categoryFor(context, outcome, category, refreshCategories);
        progress.setStatus("Adding " + name);
        progress.repaint();
        stored = storeNextRevision(db, path, keyword, date, itemCategory, *packed, SameAs::AnyRevision);
        if (stored.result == StoreResult::Stored) {
            const bool listed = context.shownCategory == itemCategory || context.shownCategory == kAllCategories;
            if (!listed)
                showInformation(prompts,
                                "File was added successfully. \nHowever, you will not see it until you change your "
                                "current category.      ");
            outcome.items.push_back({rowOf(path, stored.revision, keyword, date, *packed, itemCategory), listed, false});
        }
        progress.setStatus("");
    }

    switch (stored.result) {
        case StoreResult::Stored:
            if (description.empty()) context.changeLog.write(context.vault, "Added: " + path);
            break;
        case StoreResult::Same:
            // Another program stored this content while the questions were open.
            showSameRevision(prompts, stored.revision, name);
            break;
        case StoreResult::NoRevisionLeft: showError(prompts, noRevisionLeftText(name)); break;
        case StoreResult::Failed:
            showError(prompts, "Unable to " + action + name + ".     " +
                                   (stored.reason.empty() ? std::string() : "\n" + stored.reason));
            break;
    }
    progress.setWaitCursor(false);
}

}  // namespace arkelon
