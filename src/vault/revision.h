#pragma once
// What happens when a file whose full path is already stored is added again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vault/reason.h"

struct sqlite3;

namespace arkelon {

class Prompts;

// Undecided means the vault did not answer; callers add a new revision then.
enum class RevisionDecision { Undecided = 0, Replace = 1, NewRevision = 2, Skip = 3 };

struct RevisionOutcome {
    RevisionDecision decision = RevisionDecision::Undecided;
    int64_t highest = 0;  // highest stored revision of the name; 0 for a new name
};

// Replacing is offered only while the name has a single revision; after that the choice is
// a new revision or nothing. `askWhenNew` also asks before adding a name not yet stored.
RevisionOutcome decideRevision(sqlite3* db, std::string_view path, bool askWhenNew, Prompts& prompts);

// The highest stored revision of `name`; 0 when the name has no row, none when the vault
// did not answer.
std::optional<int64_t> readLatestRevision(sqlite3* db, std::string_view name);
// The same, with 0 also when the vault did not answer.
int64_t latestRevision(sqlite3* db, std::string_view name);

// The revision number after `highest`; none once the numbers are used up.
std::optional<int64_t> revisionAfter(int64_t highest);

// Refuses a revision after the highest number.
Reason noRevisionLeftReason(std::string_view shortName);

// Tells that revision `revision` of the file holds this content already.
void showSameRevision(Prompts& prompts, int64_t revision, std::string_view shortName);

// The first stored revision of `path` whose checksum text equals `checksum`.
std::optional<int64_t> findSameChecksum(sqlite3* db, std::string_view path, std::string_view checksum);

}  // namespace arkelon
