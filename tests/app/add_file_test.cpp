/*
 * Tests addFile, the single-file add, against a freshly opened vault. Its dialogs are answered
 * from a ScriptedPrompts queue, and the tests check the vault columns, the log table, the recorded
 * prompts, the progress statuses and the AddOutcome it fills. An empty description or category
 * makes addFile ask for it; a given value skips that prompt. The outcome builds up across calls
 * within a test, so several tests check its size after more than one add or reset it between
 * cases.
 */
#include "app/add_file.h"

#include <gtest/gtest.h>
#include <utime.h>

#include "core/common/vault_date.h"
#include "core/ops/item_write.h"
#include "core/pack/checksum.h"
#include "core/pack/packing.h"
#include "core/store/change_log.h"
#include "core/store/item_key.h"
#include "support/opened_vault.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

const std::string kNotShown =
    "File was added successfully. \nHowever, you will not see it until you change your current category.      ";
const std::string kAssignCategory = "Do you also want to assign a category?     ";

class AddFileTest : public ::testing::Test {
protected:
    AddFileTest() { log.limit = 500; }

    // Writing the same name again changes the file in place, ready for the next add of the same
    // path.
    std::string file(const std::string& name, const std::string& content) {
        vault.dir.write(name, content);
        return vault.dir.file(name);
    }
    void add(const std::string& path, const std::string& description = "none", const std::string& category = "none") {
        addFile(context, outcome, path, description, category, false);
    }
    std::string column(const std::string& column, const std::string& path, int revision) const {
        return vault.text("select " + column + " from vault where name='" + path + "' and revision=" +
                          std::to_string(revision));
    }
    int64_t items() const { return vault.count("select count() from vault"); }
    std::string logActions() const {
        // Joins the logged actions in date order with #, giving an empty string when the log is
        // empty.
        return vault.text("select ifnull(group_concat(action, '#'), '') from (select action from log order by date)");
    }

    test::OpenedVault vault;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    ChangeLog log;
    std::vector<std::string> filters;
    AddContext context{vault.vault, prompts, progress, log, filters, "all categories"};
    AddOutcome outcome;
};

TEST_F(AddFileTest, ANewFileFillsEveryColumnAndTheListRecord) {
    const std::string path = file("Report.DOC", "quarterly figures");
    // Sets both access and modification time to 1204880702, so the date column and list row can be
    // compared with vaultDateText of the same value.
    const utimbuf times{1204880702, 1204880702};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    prompts.queueText("Quarterly");
    // Empty description and category: the description prompt takes the queued text, and the
    // category question, with nothing queued, stores none.
    addFile(context, outcome, path, "", "", false);

    EXPECT_EQ(prompts.shown().at(0).title, "Add Description");
    EXPECT_EQ(prompts.shown().at(1).text, kAssignCategory);
    // With no filters the content is stored as zip; size holds the stored length while regsize
    // holds the 17 bytes of the original text, shown in the list as 17B.
    EXPECT_EQ(column("type", path, 1), "zip");
    EXPECT_EQ(column("keyword", path, 1), "Quarterly");
    EXPECT_EQ(column("size", path, 1), column("length(content)", path, 1));
    EXPECT_EQ(column("date", path, 1), vaultDateText(std::time_t{1204880702}));
    EXPECT_EQ(column("category", path, 1), "none");
    EXPECT_EQ(column("checksum", path, 1), checksumText(fileChecksum(path)));
    EXPECT_EQ(column("scanned", path, 1), "no");
    EXPECT_EQ(column("label", path, 1), "none");
    EXPECT_EQ(column("regsize", path, 1), "17");
    // shortname holds the file name in lower case, while the list row keeps Report.DOC.
    EXPECT_EQ(column("shortname", path, 1), "report.doc");

    ASSERT_EQ(outcome.items.size(), 1u);
    const AddedItem& added = outcome.items[0];
    EXPECT_TRUE(added.listed);
    EXPECT_FALSE(added.replaced);
    EXPECT_EQ(added.row.rowKey, path + "|1");
    EXPECT_EQ(added.row.fileName, "Report.DOC");
    EXPECT_EQ(added.row.description, "Quarterly");
    EXPECT_EQ(added.row.date, vaultDateText(std::time_t{1204880702}));
    EXPECT_EQ(added.row.sizeText, "17B");
    EXPECT_EQ(added.row.revisionText, "1");
    EXPECT_EQ(added.row.category, "none");
    EXPECT_EQ(added.row.label, "none");
    EXPECT_EQ(logActions(), "Added: " + path);
    // Two status phases, each cleared afterwards: compressing, then adding.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Compressing Report.DOC", "", "Adding Report.DOC", ""}));
    EXPECT_FALSE(progress.waitCursor);
}

TEST_F(AddFileTest, ACancelledDescriptionIsNoneAndAGivenOneWritesNoLogRow) {
    const std::string path = file("a.txt", "a");
    // No text is queued, so the description prompt is cancelled and none is stored; this add
    // writes a log row.
    addFile(context, outcome, path, "", "none", false);
    EXPECT_EQ(column("keyword", path, 1), "none");
    EXPECT_EQ(logActions(), "Added: " + path);

    const std::string other = file("b.txt", "b");
    // After an add with a given description the log still holds only the first row.
    add(other, "Given");
    EXPECT_EQ(column("keyword", other, 1), "Given");
    EXPECT_EQ(logActions(), "Added: " + path);
}

TEST_F(AddFileTest, ContentEqualToAnyStoredRevisionStoresNothing) {
    const std::string path = file("report.doc", "first");
    add(path);
    file("report.doc", "second");
    prompts.queue(Answer::No);  // another revision, not a replacement
    add(path);
    ASSERT_EQ(items(), 2);

    // Writing first again matches revision 1, so nothing is stored, an information message names
    // that revision and outcome.items keeps its two entries.
    file("report.doc", "first");
    add(path);
    EXPECT_EQ(items(), 2);
    EXPECT_EQ(prompts.shown().back().text, "Revision #1 of report.doc is exactly the same.     ");
    EXPECT_EQ(prompts.shown().back().icon, Icon::Information);
    EXPECT_EQ(outcome.items.size(), 2u);
}

TEST_F(AddFileTest, ReplacingOverwritesTheOnlyRevisionInPlace) {
    const std::string path = file("report.doc", "first");
    add(path, "old", "Letters");
    // scanned and label are set by hand to see which of them survive the replace.
    vault.exec("update vault set scanned='yes', label='kept'");
    const std::string firstContent = column("hex(content)", path, 1);

    file("report.doc", "second version");
    // Yes replaces revision 1. Description, checksum, regsize (the 14 bytes of second version) and
    // content change and scanned resets to no, while category and label are kept.
    prompts.queue(Answer::Yes);
    add(path, "new");
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(column("keyword", path, 1), "new");
    EXPECT_EQ(column("scanned", path, 1), "no");
    EXPECT_EQ(column("checksum", path, 1), checksumText(fileChecksum(path)));
    EXPECT_EQ(column("regsize", path, 1), "14");
    EXPECT_NE(column("hex(content)", path, 1), firstContent);
    EXPECT_EQ(column("category", path, 1), "Letters");
    EXPECT_EQ(column("label", path, 1), "kept");

    ASSERT_EQ(outcome.items.size(), 2u);
    EXPECT_TRUE(outcome.items[1].replaced);
    EXPECT_EQ(outcome.items[1].row.rowKey, path + "|1");
    EXPECT_EQ(outcome.items[1].row.description, "new");
    EXPECT_EQ(outcome.items[1].row.sizeText, "14B");
    EXPECT_EQ(progress.statuses.at(progress.statuses.size() - 2), "Updating report.doc");
}

TEST_F(AddFileTest, ANewRevisionFollowsTheHighestStoredOne) {
    const std::string path = file("report.doc", "third");
    // With revisions 1 and 3 stored the new one is 4, one past the highest, not the gap at 2.
    test::insertItems(vault.path, {{.name = path, .revision = 1}, {.name = path, .revision = 3}});
    prompts.queue(Answer::Yes);
    add(path);
    EXPECT_EQ(column("count()", path, 4), "1");
    ASSERT_EQ(outcome.items.size(), 1u);
    EXPECT_EQ(outcome.items[0].row.rowKey, path + "|4");
}

TEST_F(AddFileTest, AnItemOutsideTheShownCategoryGoesToTheCacheOnly) {
    struct Case {
        std::string shown;
        std::string category;
        bool listed;
    };
    // listed is true only when the shown category is all categories or equals the item's category;
    // otherwise the kNotShown message follows the add.
    const Case cases[] = {
        {"Bills", "Letters", false},
        {"Letters", "Letters", true},
        {"all categories", "Letters", true},
        {"Bills", "none", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        context.shownCategory = c.shown;
        outcome = {};
        const std::string number = std::to_string(++n);
        // Distinct content for each case keeps any file from matching a stored one and being
        // refused.
        const std::string path = file("f" + number + ".txt", "content " + number);
        const size_t shownBefore = prompts.shown().size();
        add(path, "d", c.category);
        ASSERT_EQ(outcome.items.size(), 1u);
        EXPECT_EQ(outcome.items[0].listed, c.listed) << c.shown;
        EXPECT_EQ(outcome.items[0].row.category, c.category);
        EXPECT_EQ(column("category", path, 1), c.category);
        // The last message counts only if a prompt was shown during this add.
        EXPECT_EQ(prompts.shown().size() > shownBefore && prompts.shown().back().text == kNotShown, !c.listed)
            << c.shown;
    }
}

TEST_F(AddFileTest, ACategoryChosenInTheDialogIsStoredAndTableChangesAreReported) {
    const std::string path = file("a.txt", "a");
    // Empty category: Yes to the category question opens the category dialog, whose last field
    // true is reported as categoriesChanged.
    prompts.queue(Answer::Yes);
    prompts.queue(CategoryChoice{true, "Letters", true});
    add(path, "d", "");
    EXPECT_EQ(column("category", path, 1), "Letters");
    EXPECT_TRUE(outcome.categoriesChanged);
    EXPECT_EQ(prompts.shown().at(1).kind, "category");

    outcome = {};
    // With a given category, the final argument true alone sets categoriesChanged.
    addFile(context, outcome, file("b.txt", "b"), "d", "Letters", true);
    EXPECT_TRUE(outcome.categoriesChanged);
}

TEST_F(AddFileTest, TheTextFilterIsSwitchedOffByTheFirstNewItem) {
    // The first stored item switches the filter off in both the context and the outcome.
    context.filterOn = true;
    add(file("a.txt", "a"));
    EXPECT_TRUE(outcome.filterSwitchedOff);
    EXPECT_FALSE(context.filterOn);
}

TEST_F(AddFileTest, AFailedStatementIsReportedAndLogsNothing) {
    const std::string path = file("report.doc", "first");
    // The trigger aborts every insert with the message no, which addFile appends to its error.
    vault.exec("create trigger refuse before insert on vault begin select raise(abort, 'no'); end");
    addFile(context, outcome, path, "", "none", false);
    // SQLite's reason follows the message.
    EXPECT_EQ(prompts.shown().back().text, "Unable to add: report.doc.     \nno");
    EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
    EXPECT_TRUE(outcome.items.empty());
    EXPECT_EQ(logActions(), "");

    vault.exec("drop trigger refuse");
    add(path);
    const std::string stored = column("checksum", path, 1);
    // Now updates abort, so the replace fails, the stored checksum stays and the outcome gains
    // nothing beyond the earlier add.
    vault.exec("create trigger refuse before update on vault begin select raise(abort, 'no'); end");
    file("report.doc", "second");
    prompts.queue(Answer::Yes);
    add(path);
    EXPECT_EQ(prompts.shown().back().text, "Unable to replace: report.doc.     \nno");
    EXPECT_EQ(column("checksum", path, 1), stored);
    EXPECT_EQ(outcome.items.size(), 1u);
}

// The filters decide how content is packed; a replace after they changed must store the type
// of the content it writes, or the item cannot be written back.
TEST_F(AddFileTest, AReplaceStoresTheTypeOfTheContentItWrites) {
    struct Case {
        std::vector<std::string> firstFilters, replaceFilters;
        const char* firstType;
        const char* replaceType;
    };
    // A txt filter gives type txt and no filter gives zip; the second case runs the reverse, each
    // under its own file name.
    for (const Case& c : {Case{{"txt"}, {}, "txt", "zip"}, Case{{}, {"txt"}, "zip", "txt"}}) {
        const std::string path = file("notes" + std::string(c.firstType) + ".txt", "first words");
        filters = c.firstFilters;
        add(path);
        ASSERT_EQ(column("type", path, 1), c.firstType);
        // The replacing content is over 200 characters longer than the first.
        const std::string second = "second words, longer than the first ones, " + std::string(200, 'w');
        file("notes" + std::string(c.firstType) + ".txt", second);
        filters = c.replaceFilters;
        prompts.queue(Answer::Yes);
        add(path);
        EXPECT_EQ(column("revision", path, 1), "1");
        EXPECT_EQ(column("type", path, 1), c.replaceType);
        const std::string out = vault.dir.file("out.txt");
        // Writing the item back must give the replacing content, which holds only if the stored
        // type matches how that content was packed.
        ASSERT_TRUE(writeItemToFile(vault.db(), ItemKey{path, 1}, out, progress));
        EXPECT_EQ(vault.dir.read("out.txt"), second) << c.firstType;
    }
}

TEST_F(AddFileTest, RefusedRevisionsAndUnpackableFilesStoreNothing) {
    const std::string path = file("report.doc", "first");
    add(path);
    file("report.doc", "second");
    // Cancel at the replace question stores nothing.
    prompts.queue(Answer::Cancel);
    add(path);
    EXPECT_EQ(items(), 1);

    // An empty file is refused with a message; the item count and outcome stay as before.
    add(file("empty.txt", ""));
    EXPECT_EQ(prompts.shown().back().text, "File is empty: empty.txt.     ");
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(outcome.items.size(), 1u);
}

// A refused file must not cost the user a typed description: refusals come before the prompt.
TEST_F(AddFileTest, TheDescriptionIsAskedOnlyForAFileThatIsNotRefused) {
    add(file("same.txt", "stored"));
    const std::string asked = "text:Add Description";
    const struct {
        std::string name;
        std::string content;
        std::vector<std::string> sequence;
    } cases[] = {
        {"empty.txt", "", {"message:File is empty: empty.txt.     "}},
        {"same.txt", "stored", {"message:Revision #1 of same.txt is exactly the same.     "}},
        {"new.txt", "new", {asked, "ask:" + kAssignCategory}},
        {"same.txt", "changed",
         {asked, "ask:same.txt is already in the vault. Do you want to replace it?     \n"
                 "Yes - replace it. No - add as another revision. Cancel - do not add at all.     "}},
    };
    for (const auto& c : cases) {
        // Each case gets its own prompt queue with typed queued, so its sequence holds only that
        // case's prompts.
        test::ScriptedPrompts fresh;
        AddContext own{vault.vault, fresh, progress, log, filters, "all categories"};
        fresh.queueText("typed");
        // Empty description and category make addFile ask for both, unless the file is refused
        // first: the empty and identical files get only their message.
        addFile(own, outcome, file(c.name, c.content), "", "", false);
        std::vector<std::string> sequence;
        for (const test::Shown& s : fresh.shown())
            sequence.push_back(s.kind + ":" + (s.kind == "text" ? s.title : s.text));
        EXPECT_EQ(sequence, c.sequence) << c.name << " holding \"" << c.content << "\"";
    }
}

}  // namespace
}  // namespace arkelon
