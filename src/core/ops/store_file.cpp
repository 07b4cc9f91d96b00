/*
 * Stores one file as an item in two halves that can run apart. readFileToStore dates the file,
 * packs it, and checks its checksum against the vault during packing. It either hands back a
 * FileToStore or ends early with a StoreFileResult. storeReadFile writes that FileToStore as a new
 * or replacing revision and turns the store's outcome into a StoreStatus with a reason. storeFile
 * runs both halves back to back on one connection.
 */
#include "core/ops/store_file.h"

#include <ctime>

#include "core/common/reason.h"
#include "core/common/vault_date.h"
#include "core/store/item_insert.h"
#include "core/store/revisions.h"

namespace arkelon {

namespace {

// Builds every result these functions return, so fields that are not passed in keep the
// StoreFileResult defaults (empty date, regsize 0).
StoreFileResult ended(StoreStatus status, Reason reason = {}, int64_t revision = 0) {
    StoreFileResult result;
    result.status = status;
    result.reason = std::move(reason);
    result.revision = revision;
    return result;
}

// Not a failure, but the user is told why nothing was stored.
StoreFileResult unchanged(std::string_view name, int64_t revision) {
    // The revision number goes into the headline and into `revision`, so callers can show it or
    // use it.
    return ended(StoreStatus::Unchanged,
                 {"Revision #" + std::to_string(revision) + " of " + std::string(name) + " is exactly the same.", {}},
                 revision);
}

}  // namespace

std::variant<FileToStore, StoreFileResult> readFileToStore(sqlite3* db, const std::string& path,
                                                           const std::vector<std::string>& compressionFilters,
                                                           Progress* progress, SameAs sameAs, EmptyFiles empty,
                                                           const std::string& storedName) {
    // An empty storedName means the file is stored under its own path.
    const std::string& name = storedName.empty() ? path : storedName;
    std::string date = modifiedDateText(path);
    // A file whose status cannot be read still gets a real date: the moment it was stored.
    if (date.empty()) date = vaultDateText(std::time(nullptr));
    // Packing an unchanged file is wasted work: it is recognised once read, and again once writing.
    int64_t sameRevision = 0;
    // The lambda runs once the checksum is known. Returning true makes packing stop and set
    // skippedChecksum. sameRevision is captured by reference so the matching revision survives the
    // call.
    PackResult packing = packFileOrReason(path, compressionFilters, progress, [&](const std::string& checksum) {
        // Only bytes that were read are checked here: an empty file is recognised when stored.
        const std::optional<int64_t> same = findSameContent(db, name, {checksum, false}, sameAs);
        // With no match, 0 is stored, but it is never read because packing then goes on.
        sameRevision = same.value_or(0);
        return same.has_value();
    }, empty);
    // Checked before `packed`, because a skipped file has nothing packed.
    if (packing.skippedChecksum) return unchanged(shortName(name), sameRevision);
    if (!packing.packed) {
        StoreFileResult result = ended(StoreStatus::Refused, std::move(packing.refusal));
        // The read error is copied so callers can tell an unreadable file from other refusals.
        result.readError = packing.readError;
        return result;
    }
    return FileToStore{name, std::move(date), std::move(*packing.packed)};
}

StoreFileResult storeReadFile(sqlite3* db, const FileToStore& file, const StoreFileOptions& options) {
    // Only a new revision takes `category` and `sameAs`; a replace overwrites the revision named
    // in `replacedRevision`.
    const bool replace = options.revision == RevisionChoice::ReplaceRevision;
    const StoreOutcome stored =
        replace ? replaceStoredRevision(db, file.path, options.replacedRevision, options.description, file.date,
                                        file.packed, options.scanned)
                : storeNextRevision(db, file.path, options.description, file.date, options.category, file.packed,
                                    options.sameAs, options.scanned);
    // The short name is used only in the texts shown; the stored item keeps its full name.
    const std::string name = shortName(file.path);
    switch (stored.result) {
        case StoreResult::Stored: {
            // Only a stored revision carries the date and regsize that were written.
            StoreFileResult result = ended(StoreStatus::Stored, {}, stored.revision);
            result.date = file.date;
            result.regsize = file.packed.regsize;
            return result;
        }
        // Another program stored this content meanwhile.
        case StoreResult::Same: return unchanged(name, stored.revision);
        case StoreResult::NoRevisionLeft: return ended(StoreStatus::NoRevisionLeft, noRevisionLeftReason(name));
        case StoreResult::Failed: break;
    }
    // The headline names the operation tried, and the store's own reason becomes the detail.
    // Example: a failed add of "a.txt" reads "Unable to add: a.txt.".
    return ended(StoreStatus::Failed, {(replace ? "Unable to replace: " : "Unable to add: ") + name + ".", stored.reason});
}

StoreFileResult storeFile(sqlite3* db, const std::string& path, const StoreFileOptions& options) {
    // The first half always checks against any revision and refuses empty files; options.sameAs
    // only affects the check inside storeReadFile.
    auto read = readFileToStore(db, path, options.compressionFilters, options.progress, SameAs::AnyRevision,
                                EmptyFiles::Refused, options.storedName);
    // Either half's result goes back unchanged to the caller.
    if (auto* result = std::get_if<StoreFileResult>(&read)) return std::move(*result);
    return storeReadFile(db, std::get<FileToStore>(read), options);
}

}  // namespace arkelon
