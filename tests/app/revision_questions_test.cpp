/*
 * Tests the question asked when a file whose full path is already stored goes into the vault
 * again, and the checksum matching behind that choice. A fixture inserts vault rows under one path
 * with chosen revision numbers. decideRevision reads those rows and takes its answers from the
 * scripted prompts, so each test checks both the decision and the exact question shown. The
 * question depends on the highest stored revision: with none it asks only on request, with 1 it
 * offers to replace, and with a higher one it only offers another revision. findSameChecksum and
 * holdsContent are tested as plain functions.
 */
#include "app/revision_questions.h"
#include "core/store/revisions.h"

#include <gtest/gtest.h>

#include "support/opened_vault.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

const std::string kPath = "/home/ann/docs/report.doc";
const std::string kReplaceQuestion =
    "report.doc is already in the vault. Do you want to replace it?     \n"
    "Yes - replace it. No - add as another revision. Cancel - do not add at all.     ";
const std::string kAnotherVersionQuestion =
    "report.doc is already in the vault. Do you want to add it as another version?     \n"
    "Yes - add as another revision. No - do not add at all.     ";

class RevisionTest : public ::testing::Test {
protected:
    // Inserts one row per revision number under kPath, with one insert call for each number.
    void store(std::initializer_list<int> revisions) {
        for (int revision : revisions) test::insertItems(vault.path, {{.name = kPath, .revision = revision}});
    }
    // askWhenNew defaults to false, the case where a new name is added without a question.
    RevisionOutcome decide(bool askWhenNew = false) { return decideRevision(vault.db(), kPath, askWhenNew, prompts); }
    // An ASSERT failing inside this void helper ends only the helper, not the calling test.
    void setChecksum(int revision, const std::string& checksum) {
        Statement update(vault.db(), "update vault set checksum=? where name=? and revision=?");
        ASSERT_TRUE(update.bind(checksum).bind(kPath).bind(revision).execute());
    }

    test::OpenedVault vault;
    test::ScriptedPrompts prompts;
};

TEST_F(RevisionTest, ANewNameIsAddedWithoutAQuestionUnlessAsked) {
    const RevisionOutcome outcome = decide();
    EXPECT_EQ(outcome.decision, RevisionDecision::NewRevision);
    // With no rows, the highest revision reads 0.
    EXPECT_EQ(outcome.highest, 0);
    EXPECT_TRUE(prompts.shown().empty());

    // When asked about a new name, Yes adds it and No skips it, and the same add question is shown
    // both times.
    prompts.queue(Answer::Yes);
    EXPECT_EQ(decide(true).decision, RevisionDecision::NewRevision);
    prompts.queue(Answer::No);
    EXPECT_EQ(decide(true).decision, RevisionDecision::Skip);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Do you want to add report.doc to the vault?     ",
                                                          "Do you want to add report.doc to the vault?     "}));
}

TEST_F(RevisionTest, ReplacingIsOfferedOnlyWhileThereIsOneRevision) {
    store({1});
    struct Case {
        Answer answer;
        RevisionDecision decision;
    };
    // The rows do not change between rounds, so the replace question comes back each time while
    // the highest revision stays 1, and each answer maps to its own decision.
    for (const Case c : {Case{Answer::Yes, RevisionDecision::Replace}, Case{Answer::No, RevisionDecision::NewRevision},
                         Case{Answer::Cancel, RevisionDecision::Skip}}) {
        prompts.queue(c.answer);
        const RevisionOutcome outcome = decide();
        EXPECT_EQ(outcome.decision, c.decision);
        EXPECT_EQ(outcome.highest, 1);
        EXPECT_EQ(prompts.shown().back().text, kReplaceQuestion);
    }

    // A second revision removes the replace choice: Yes now adds another revision and No skips.
    store({2});
    prompts.queue(Answer::Yes);
    EXPECT_EQ(decide().decision, RevisionDecision::NewRevision);
    EXPECT_EQ(prompts.shown().back().text, kAnotherVersionQuestion);
    prompts.queue(Answer::No);
    EXPECT_EQ(decide().decision, RevisionDecision::Skip);
}

TEST_F(RevisionTest, TheHighestRevisionCountsNotTheNumberOfRevisions) {
    // Revisions 1 and 3 are two rows, but the highest number, 3, is what selects the
    // another-version question.
    store({1, 3});
    prompts.queue(Answer::Yes);
    const RevisionOutcome outcome = decide();
    EXPECT_EQ(outcome.decision, RevisionDecision::NewRevision);
    EXPECT_EQ(outcome.highest, 3);
    EXPECT_EQ(prompts.shown().back().text, kAnotherVersionQuestion);
}

TEST_F(RevisionTest, ACountThatFailsTreatsTheNameAsNew) {
    // Renaming the table makes the count query fail, and that failure is handled like having no
    // rows, with no prompt.
    vault.exec("alter table vault rename to gone");
    EXPECT_EQ(decide().decision, RevisionDecision::NewRevision);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(RevisionTest, FindsTheFirstRevisionWithTheSameChecksumNotOnlyTheNewest) {
    // Revisions 1 and 3 share a checksum, and the lowest of them is returned. The row with 77
    // belongs to another name and is not found for kPath. A prefix of a stored checksum does not
    // match.
    store({1, 2, 3});
    setChecksum(1, "891568578");
    setChecksum(2, "12");
    setChecksum(3, "891568578");
    test::insertItems(vault.path, {{.name = "/home/ann/other.doc", .revision = 1}});
    Statement other(vault.db(), "update vault set checksum='77' where name='/home/ann/other.doc'");
    ASSERT_TRUE(other.execute());

    EXPECT_EQ(findSameChecksum(vault.db(), kPath, {"891568578"}), 1);
    EXPECT_EQ(findSameChecksum(vault.db(), kPath, {"12"}), 2);
    EXPECT_EQ(findSameChecksum(vault.db(), kPath, {"77"}), std::nullopt);
    EXPECT_EQ(findSameChecksum(vault.db(), kPath, {"8915685"}), std::nullopt);
}

// "0" is the checksum of an empty file and of one whose checksum is unknown alike.
TEST(HoldsContent, ZeroRecognisesOnlyAnEmptyFileInAnEmptyRevision) {
    // A stored "0" matches only with a stored size of 0 and content marked empty. Any other
    // checksum only has to be equal, as the 891568578 rows show.
    const struct {
        std::string storedChecksum;
        int64_t storedRegsize;
        ContentMark content;
        bool held;
    } cases[] = {
        {"0", 0, {"0", true}, true},
        {"0", 0, {"0", false}, false},
        {"0", 12, {"0", true}, false},
        {"0", 12, {"0", false}, false},
        {"891568578", 3, {"891568578", false}, true},
        {"891568578", 3, {"0", true}, false},
        {"0", 0, {"891568578", false}, false},
    };
    // The streamed fields identify the failing row, since the table rows carry no labels.
    for (const auto& c : cases)
        EXPECT_EQ(holdsContent(c.storedChecksum, c.storedRegsize, c.content), c.held)
            << c.storedChecksum << " " << c.storedRegsize << " " << c.content.checksum << " " << c.content.empty;
}

}  // namespace
}  // namespace arkelon
