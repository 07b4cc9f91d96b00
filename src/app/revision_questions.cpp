/*
 * Decides what to do when a file is added to the vault, from the number of stored revisions of its
 * path and, where needed, the user's answer. A path with no revisions becomes a new revision, with
 * a yes/no question first only when askWhenNew is set. A path that is already stored gets either a
 * replace/new/skip question or a new-or-skip question. The outcome also carries the highest stored
 * revision for the caller.
 */
#include "app/revision_questions.h"

#include <optional>
#include <string>

#include "core/pack/packing.h"
#include "core/ports/prompts.h"
#include "core/store/revisions.h"
#include "core/store/vault_queries.h"

namespace arkelon {

namespace {

RevisionDecision askAboutNewName(const std::string& shortName, Prompts& prompts) {
    switch (prompts.ask(Buttons::YesNo, Icon::Question, "Do you want to add " + shortName + " to the vault?     ",
                        kProgramTitle)) {
        case Answer::Yes: return RevisionDecision::NewRevision;
        case Answer::No: return RevisionDecision::Skip;
        // Cancel, and any answer not listed, leaves the decision Undecided.
        case Answer::Cancel: break;
    }
    return RevisionDecision::Undecided;
}

RevisionDecision askReplace(const std::string& shortName, Prompts& prompts) {
    const std::string text = shortName +
                             " is already in the vault. Do you want to replace it?     \n"
                             "Yes - replace it. No - add as another revision. Cancel - do not add at all.     ";
    switch (prompts.ask(Buttons::YesNoCancel, Icon::Question, text, kProgramTitle)) {
        case Answer::Yes: return RevisionDecision::Replace;
        case Answer::No: return RevisionDecision::NewRevision;
        // Cancel, and any answer not listed, means the file is not added at all.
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
    if (count == 0)
        return {askWhenNew ? askAboutNewName(name, prompts) : RevisionDecision::NewRevision, 0};

    const std::optional<int64_t> highest = readLatestRevision(db, path);
    // Revisions were counted but no latest one could be read, so the outcome is Undecided with
    // highest 0.
    if (!highest) return {};
    RevisionOutcome outcome{RevisionDecision::Undecided, *highest};
    // Example: one stored revision numbered 1 gives 1 < 2, so the replace question is asked; count
    // 1 with highest 5 also asks it; count 2 with highest 2 asks only the another-version
    // question.
    outcome.decision = outcome.highest < 2 || count < 2 ? askReplace(name, prompts) : askAnotherVersion(name, prompts);
    return outcome;
}

}  // namespace arkelon
