/*
 * Tests addCommand, the many-file add, by queuing every answer in the order the prompts appear and
 * then reading the vault table, the log table, the spoken sentences and the recorded prompts. Each
 * test builds a fresh opened vault. The context shows all categories and has no filters. kinds()
 * reduces the recorded prompts to their kinds, so a test can check that no extra dialog appeared.
 */
#include "app/add_command.h"

#include <gtest/gtest.h>

#include "core/ports/speech.h"
#include "core/settings/program_folders.h"
#include "core/store/change_log.h"
#include "support/opened_vault.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

// Records each sentence instead of speaking it, so a test can compare what would have been said.
class SpokenSentences final : public Speech {
public:
    void speak(std::string_view sentence) override { sentences.emplace_back(sentence); }
    std::vector<std::string> sentences;
};

class AddCommandTest : public ::testing::Test {
protected:
    AddCommandTest() { log.limit = 500; }

    std::string file(const std::string& name, const std::string& content) {
        vault.dir.write(name, content);
        return vault.dir.file(name);
    }
    AddOutcome run() { return addCommand(context, folders, speech); }
    // Reads one column of revision 1 of the item stored under path.
    std::string column(const std::string& column, const std::string& path) const {
        return vault.text("select " + column + " from vault where name='" + path + "' and revision=1");
    }
    int64_t items() const { return vault.count("select count() from vault"); }
    std::vector<std::string> logActions() const {
        std::vector<std::string> actions;
        // Rows come back in date order, so the first logged add comes first.
        Statement rows(vault.db(), "select action from log order by date");
        while (rows.nextRow(1)) actions.push_back(rows.text(0));
        return actions;
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const test::Shown& shown : prompts.shown()) out.push_back(shown.kind);
        return out;
    }

    test::OpenedVault vault;
    ProgramFolders folders{vault.dir.file("Arkelon")};
    SpokenSentences speech;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    ChangeLog log;
    std::vector<std::string> filters;
    AddContext context{vault.vault, prompts, progress, log, filters, "all categories"};
};

TEST_F(AddCommandTest, OneFileIsAskedForThenAdded) {
    // A talk.ini containing Talk:yes makes the command speak its one-line description, checked
    // below.
    vault.dir.write("talk.ini", "Talk:yes\n");
    const std::string path = file("report.doc", "figures");
    // Queued answers are used in order: the file chosen in the open dialog, Yes to the add
    // question, then the description text.
    prompts.queue(std::vector<std::string>{path});
    prompts.queue(Answer::Yes);
    prompts.queueText("Quarterly");
    const AddOutcome outcome = run();

    EXPECT_EQ(speech.sentences, std::vector<std::string>{"This should be used to add one file to your vault."});
    ASSERT_GE(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].kind, "openMany");
    EXPECT_EQ(prompts.shown()[0].title, "Select Files");
    EXPECT_EQ(prompts.shown()[0].initialFolder, folders.program());
    EXPECT_EQ(prompts.shown()[1].text, "Do you want to add file: " + path + "     ");
    EXPECT_EQ(column("keyword", path), "Quarterly");
    EXPECT_EQ(outcome.items.size(), 1u);
    EXPECT_EQ(logActions(), std::vector<std::string>{"Added: " + path});
    EXPECT_FALSE(progress.waitCursor);
}

TEST_F(AddCommandTest, DoesNothingWhenNothingIsChosen) {
    // With nothing queued the open dialog returns no files, so no further prompt appears and
    // nothing is stored.
    EXPECT_TRUE(run().items.empty());
    EXPECT_EQ(kinds(), std::vector<std::string>{"openMany"});
    EXPECT_EQ(items(), 0);
}

// Yes to sharing values, but no text queued: the description and category prompts are cancelled,
// every file gets none for both, no per-file question follows, and one log row joins all paths
// with commas.
TEST_F(AddCommandTest, ACommonDescriptionCancelledAddsAllWithoutFurtherPromptsAndLogsOnce) {
    const std::vector<std::string> paths = {file("a.txt", "a"), file("b.txt", "b"), file("c.txt", "c")};
    prompts.queue(paths);
    prompts.queue(Answer::Yes);
    const AddOutcome outcome = run();

    EXPECT_EQ(prompts.shown().at(1).text, "Do you want to specify the same description and/or category for all?     ");
    EXPECT_EQ(kinds(), (std::vector<std::string>{"openMany", "ask", "text", "category"}));
    EXPECT_EQ(prompts.shown().at(2).title, "Add Description");
    EXPECT_EQ(items(), 3);
    for (const std::string& path : paths) {
        EXPECT_EQ(column("keyword", path), "none");
        EXPECT_EQ(column("category", path), "none");
    }
    EXPECT_EQ(outcome.items.size(), 3u);
    EXPECT_EQ(logActions(), std::vector<std::string>{"Added: " + paths[0] + "," + paths[1] + "," + paths[2]});
}

TEST_F(AddCommandTest, TheCommonLogRowNamesOnlyTheStoredFiles) {
    const std::vector<std::string> paths = {file("a.txt", "a"), file("b.txt", "b")};
    // b is already stored, so it is refused as identical, and only a reaches the log row and the
    // outcome.
    test::insertItems(vault.path, {{.name = paths[1], .revision = 1}});
    vault.exec("update vault set checksum='1908338681'");  // the checksum of "b"
    prompts.queue(paths);
    prompts.queue(Answer::Yes);
    prompts.queueText("Batch");
    // Choosing Bills with the last field true is reported as categoriesChanged in the outcome.
    prompts.queue(CategoryChoice{true, "Bills", true});
    const AddOutcome outcome = run();

    EXPECT_EQ(column("keyword", paths[0]), "Batch");
    EXPECT_EQ(column("category", paths[0]), "Bills");
    EXPECT_EQ(prompts.shown().back().text, "Revision #1 of b.txt is exactly the same.     ");
    EXPECT_EQ(outcome.items.size(), 1u);
    EXPECT_TRUE(outcome.categoriesChanged);
    EXPECT_EQ(logActions(), std::vector<std::string>{"Added: " + paths[0]});
}

TEST_F(AddCommandTest, NoCommonLogRowWhenNothingWasStored) {
    // An empty file and a path never written are both refused, so no item is stored and no common
    // log row is written.
    const std::vector<std::string> paths = {file("empty.txt", ""), vault.dir.file("gone.txt")};
    prompts.queue(paths);
    prompts.queue(Answer::Yes);
    prompts.queueText("Batch");
    prompts.queue(CategoryChoice{true, "Bills", false});
    EXPECT_TRUE(run().items.empty());
    EXPECT_TRUE(logActions().empty());
}

TEST_F(AddCommandTest, WithoutCommonValuesEachFileIsAskedForAndLoggedAlone) {
    const std::vector<std::string> paths = {file("a.txt", "a"), file("b.txt", "b"), file("c.txt", "c")};
    prompts.queue(paths);
    // No common values; a: yes, no category; b: no; c: yes, no category.
    for (Answer answer : {Answer::No, Answer::Yes, Answer::No, Answer::No, Answer::Yes, Answer::No})
        prompts.queue(answer);
    // The two texts serve a and c; b is declined at its add question and never reaches a
    // description prompt.
    prompts.queueText("First");
    prompts.queueText("Third");
    run();

    // After the declined common question, each file gets its add question; an accepted file then
    // gets the description text and the category question.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"openMany", "ask", "ask", "text", "ask", "ask", "ask", "text", "ask"}));
    EXPECT_EQ(prompts.shown().at(2).text, "Do you want to add file: " + paths[0] + "     ");
    EXPECT_EQ(prompts.shown().at(4).text, "Do you also want to assign a category?     ");
    EXPECT_EQ(column("keyword", paths[0]), "First");
    EXPECT_EQ(column("keyword", paths[2]), "Third");
    EXPECT_EQ(items(), 2);
    // Two adds within one second keep only the first row.
    const std::vector<std::string> actions = logActions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front(), "Added: " + paths[0]);
    // No row holds a comma, so each add was logged alone rather than joined.
    for (const std::string& action : actions) EXPECT_EQ(action.find(','), std::string::npos);
}

}  // namespace
}  // namespace arkelon
