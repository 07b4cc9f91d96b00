#pragma once
// The revision numbers of a stored name.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/common/reason.h"

struct sqlite3;

namespace arkelon {

// The highest stored revision of `name`; 0 when the name has no row, none when the vault
// did not answer.
std::optional<int64_t> readLatestRevision(sqlite3* db, std::string_view name);
// The same, with 0 also when the vault did not answer.
int64_t latestRevision(sqlite3* db, std::string_view name);

// The revision number after `highest`; none once the numbers are used up.
std::optional<int64_t> revisionAfter(int64_t highest);

// Refuses a revision after the highest number.
Reason noRevisionLeftReason(std::string_view shortName);

// The first stored revision of `path` whose checksum text equals `checksum`.
std::optional<int64_t> findSameChecksum(sqlite3* db, std::string_view path, std::string_view checksum);

}  // namespace arkelon
