#pragma once
// Storing one file as an item, without asking anything: the window's add, the command-line
// tool's add and synchronize all run it, the window asking its questions between its two halves. It keeps no
// state between calls, so many may run at once, each on its own connection.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/common/reason.h"
#include "core/pack/packing.h"
#include "core/store/item_insert.h"

struct sqlite3;

namespace arkelon {

class Progress;

// NoRevisionLeft is a failure too: the name's revision numbers are used up.
enum class StoreStatus { Stored, Unchanged, Refused, Failed, NoRevisionLeft };

enum class RevisionChoice { NewRevision, ReplaceRevision };

struct StoreFileOptions {
    std::string description;
    // The category of a new revision; a replaced one keeps its own.
    std::string category;
    const std::vector<std::string>& compressionFilters;
    RevisionChoice revision = RevisionChoice::NewRevision;
    // The revision a replace overwrites.
    int64_t replacedRevision = 0;
    // Shows the packing in the status line; none for the runs nobody watches.
    Progress* progress = nullptr;
    // The revisions whose content counts as stored already: synchronize looks at the newest.
    SameAs sameAs = SameAs::AnyRevision;
    // A captured picture: stored with `scanned` 'yes'.
    bool scanned = false;
    // The name it is stored under; none: its path.
    std::string storedName = {};
};

struct StoreFileResult {
    StoreStatus status = StoreStatus::Failed;
    // Why it was refused or failed, or which revision holds the same content.
    Reason reason;
    // Refused because the file could not be read: the errno (or kNotRegularFile).
    int readError = 0;
    // The revision stored, or the stored one that holds the same content.
    int64_t revision = 0;
    // The `date` and `regsize` columns of what was stored.
    std::string date;
    int64_t regsize = 0;
};

// A file read, checked against the vault and packed: only storing it is left.
struct FileToStore {
    // The name it is stored under.
    std::string path;
    std::string date;
    PackedFile packed;
};

// The first half: a file that is unreadable, stored already or not packable ends here with its
// result; only what can be stored goes on, under `storedName` when one is given.
std::variant<FileToStore, StoreFileResult> readFileToStore(sqlite3* db, const std::string& path,
                                                           const std::vector<std::string>& compressionFilters,
                                                           Progress* progress, SameAs sameAs = SameAs::AnyRevision,
                                                           EmptyFiles empty = EmptyFiles::Refused,
                                                           const std::string& storedName = {});

// The second half: one write transaction, which checks again that the content is new.
StoreFileResult storeReadFile(sqlite3* db, const FileToStore& file, const StoreFileOptions& options);

// Both halves.
StoreFileResult storeFile(sqlite3* db, const std::string& path, const StoreFileOptions& options);

}  // namespace arkelon
