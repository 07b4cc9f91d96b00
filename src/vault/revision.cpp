/*
 * Asks the user whether a file whose path is already stored replaces a revision, becomes another
 * revision or is skipped, and works out revision numbers for a name. decideRevision counts the
 * path's rows, reads its highest revision and then picks the question. The other functions read
 * the highest revision, find a revision with the same checksum, give the next number, and build
 * the texts for the same-content and no-number-left cases.
 */
#include "vault/revision.h"

#include <algorithm>
#include <limits>

#include "ui/prompts.h"
#include "vault/packing.h"
#include "vault/statement.h"
#include "vault/vault_queries.h"

namespace arkelon {

namespace {

RevisionDecision askAboutNewName(const std::string& shortName, Prompts& prompts) {
    // Only Yes and No buttons are shown; a Cancel answer would still map to Undecided.
    switch (prompts.ask(Buttons::YesNo, Icon::Question, "Do you want to add " + shortName + " to the vault?     ",
                        kProgramTitle)) {
        case Answer::Yes: return RevisionDecision::NewRevision;
        case Answer::No: return RevisionDecision::Skip;
        case Answer::Cancel: break;
    }
    return RevisionDecision::Undecided;
}

RevisionDecision askReplace(const std::string& shortName, Prompts& prompts) {
    const std::string text = shortName +
                             " is already in the vault. Do you want to replace it?     \n"
                             "Yes - replace it. No - add as another revision. Cancel - do not add at all.     ";
    // Cancel, and any answer not listed, skips the file.
    switch (prompts.ask(Buttons::YesNoCancel, Icon::Question, text, kProgramTitle)) {
        case Answer::Yes: return RevisionDecision::Replace;
        case Answer::No: return RevisionDecision::NewRevision;
        case Answer::Cancel: break;
    }
    return RevisionDecision::Skip;
}

RevisionDecision askAnotherVersion(const std::string& shortName, Prompts& prompts) {
    const std::string text = shortName +
                             " is already in the vault. Do you want to add it as another version?     \n"
                             "Yes - add as another revision. No - do not add at all.     ";
    return askYesNo(prompts, text) ? RevisionDecision::NewRevision : RevisionDecision::Skip;
}

}  // namespace

RevisionOutcome decideRevision(sqlite3* db, std::string_view path, bool askWhenNew, Prompts& prompts) {
    const std::string name = shortName(path);
    const int count = countRevisions(db, path);
    // A new path gets highest 0, and without askWhenNew it is added as a new revision at once.
    if (count == 0)
        return {askWhenNew ? askAboutNewName(name, prompts) : RevisionDecision::NewRevision, 0};

    const std::optional<int64_t> highest = readLatestRevision(db, path);
    // When the vault gives no answer, the outcome is Undecided with highest 0.
    if (!highest) return {};
    RevisionOutcome outcome{RevisionDecision::Undecided, *highest};
    // Replace is offered when the highest revision is below 2 or there are fewer than two rows.
    // One row at revision 1 gets the replace question; rows 1 and 2 get the another-version
    // question.
    outcome.decision = outcome.highest < 2 || count < 2 ? askReplace(name, prompts) : askAnotherVersion(name, prompts);
    return outcome;
}

std::optional<int64_t> readLatestRevision(sqlite3* db, std::string_view name) {
    Statement query(db, "select MAX(revision) from vault where name=?");
    query.bind(name);
    if (!query.nextRow(1)) return std::nullopt;
    return query.integer(0);
}

// A vault that did not answer also gives 0, the same as a new name.
int64_t latestRevision(sqlite3* db, std::string_view name) { return readLatestRevision(db, name).value_or(0); }

std::optional<int64_t> revisionAfter(int64_t highest) {
    if (highest == std::numeric_limits<int64_t>::max()) return std::nullopt;
    // Negative values clamp, so -5 and 0 both give 1, and 7 gives 8. The largest int64_t has no
    // successor, so it gives none instead of overflowing.
    return std::max<int64_t>(highest, 0) + 1;
}

Reason noRevisionLeftReason(std::string_view shortName) {
    return {"Unable to add: " + std::string(shortName) + ".\nIts highest revision number is the last one a vault can hold.", {}};
}

void showSameRevision(Prompts& prompts, int64_t revision, std::string_view shortName) {
    showInformation(prompts,
                    "Revision #" + std::to_string(revision) + " of " + std::string(shortName) + " is exactly the same.     ");
}

std::optional<int64_t> findSameChecksum(sqlite3* db, std::string_view path, std::string_view checksum) {
    Statement rows(db, "select revision, checksum from vault where name=?");
    rows.bind(path);
    // Rows come in no set order, the first exact text match wins, and none is returned when no row
    // matches.
    while (rows.nextRow(2))
        if (rows.text(1) == checksum) return rows.integer(0);
    return std::nullopt;
}

}  // namespace arkelon
