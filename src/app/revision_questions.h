#pragma once
// What happens when a file whose full path is already stored is added again: the questions
// the window asks before storing.
#include <cstdint>
#include <string_view>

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

}  // namespace arkelon
