#pragma once
// The revision numbers of a stored name.
#include <cstdint>
#include <optional>
#include <string>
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

// A file's content as the vault recognises it again. Its checksum text is "0" both for an empty
// file and for a file whose checksum is unknown: "0" recognises only the empty file's content,
// in a stored revision that is empty too.
struct ContentMark {
    std::string checksum;
    bool empty = false;
};

// Whether a stored revision with `storedChecksum` and file length `storedRegsize` holds `content`.
bool holdsContent(std::string_view storedChecksum, int64_t storedRegsize, const ContentMark& content);

// The first stored revision of `path` that holds `content`.
std::optional<int64_t> findSameChecksum(sqlite3* db, std::string_view path, const ContentMark& content);

}  // namespace arkelon
