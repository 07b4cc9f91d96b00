#pragma once
// The statements that store a file's content as an item, shared by the window's add,
// synchronize and the command-line tool, so all write exactly the same row. Each runs in one
// write transaction with the check that the content is not stored already, so that programs
// adding to the same vault at once take turns and never store a revision twice.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/revisions.h"

struct sqlite3;

namespace arkelon {

struct PackedFile;

// The file's modification time as the `date` column holds it; empty when unreadable.
std::string modifiedDateText(const std::string& path);

enum class StoreResult { Stored, Same, NoRevisionLeft, Failed };

struct StoreOutcome {
    StoreResult result = StoreResult::Failed;
    // The revision stored, or the stored one that holds the same content.
    int64_t revision = 0;
    // Why it failed, for the user; empty when SQLite gave no reason.
    std::string reason;
};

// Which stored revisions count as already holding the content.
enum class SameAs { AnyRevision, LatestRevision };

// The stored revision of `path` among those `sameAs` names that holds `content`.
std::optional<int64_t> findSameContent(sqlite3* db, std::string_view path, const ContentMark& content, SameAs sameAs);

// Inserts `packed` as the next revision of `path` without a label, unless a stored revision
// holds the same content. `scanned` marks pictures captured from a scanner or the clipboard:
// they have no source file to restore or synchronize from.
StoreOutcome storeNextRevision(sqlite3* db, std::string_view path, std::string_view description,
                               std::string_view date, std::string_view category, const PackedFile& packed,
                               SameAs sameAs, bool scanned = false);

// Overwrites revision `revision` of `path` with `packed`, its content and type together,
// unless a stored revision holds the same content.
StoreOutcome replaceStoredRevision(sqlite3* db, std::string_view path, int64_t revision,
                                   std::string_view description, std::string_view date, const PackedFile& packed,
                                   bool scanned = false);

}  // namespace arkelon
