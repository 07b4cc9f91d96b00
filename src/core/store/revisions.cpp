/*
 * Revision bookkeeping for stored names: reads the highest revision, picks the next number, and
 * finds a stored revision whose checksum already matches a file's content, each through a single
 * Statement query.
 */
#include "core/store/revisions.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/store/metadata_queries.h"
#include "core/store/statement.h"

namespace arkelon {

std::optional<int64_t> readLatestRevision(sqlite3* db, std::string_view name) {
    Statement query(db, metadata_sql::kLatestRevision);
    query.bind(name);
    if (!query.nextRow(1)) return std::nullopt;
    return query.integer(0);
}

int64_t latestRevision(sqlite3* db, std::string_view name) { return readLatestRevision(db, name).value_or(0); }

// Numbers below 0 restart at 1, and the largest int64 has no successor: 7 gives 8, -3 gives 1,
// INT64_MAX gives none.
std::optional<int64_t> revisionAfter(int64_t highest) {
    if (highest == std::numeric_limits<int64_t>::max()) return std::nullopt;
    return std::max<int64_t>(highest, 0) + 1;
}

Reason noRevisionLeftReason(std::string_view shortName) {
    return {"Unable to add: " + std::string(shortName) + ".\nIts highest revision number is the last one a vault can hold.", {}};
}

bool holdsContent(std::string_view storedChecksum, int64_t storedRegsize, const ContentMark& content) {
    if (storedChecksum != content.checksum) return false;
    // A checksum of "0" matches only when the new content is empty and the stored file length is
    // 0, so an unknown checksum never matches.
    return content.checksum != "0" || (content.empty && storedRegsize == 0);
}

std::optional<int64_t> findSameChecksum(sqlite3* db, std::string_view path, const ContentMark& content) {
    Statement rows(db, metadata_sql::kChecksums);
    rows.bind(path);
    while (rows.nextRow(3))
        if (holdsContent(rows.text(1), rows.integer(2), content)) return rows.integer(0);
    return std::nullopt;
}

}  // namespace arkelon
