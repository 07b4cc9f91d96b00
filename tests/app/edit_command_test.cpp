/*
 * Runs editCommand against a real SQLite vault. SetUp fills the vault with four rows (two
 * revisions of Tax.doc, plus notes.txt and beach.jpg) and three categories, then loads it into the
 * main state's list. Scripted dialogs and prompts answer each question from queues, in the order
 * the command asks, so every test queues its answers before calling edit. The helpers read results
 * back from the vault columns, the log table, the list's cache and shown rows, and the message
 * prompts. One key opens the single-item dialog; several keys go through editItems, the per-field
 * prompts and progress reporting.
 */
#include "app/edit_command.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/main_state.h"
#include "core/ports/file_type_names.h"
#include "core/settings/program_folders.h"
#include "core/store/statement.h"
#include "support/recording_result_log.h"
#include "support/recording_speech.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// Gives a type name only to paths ending in ".doc" and an empty name otherwise; the caption
// checked in the first test takes "Word document" from here.
struct FakeTypes final : FileTypeNames {
    std::string typeName(const std::string& path) const override {
        return path.ends_with(".doc") ? "Word document" : "";
    }
};

// Records each view and each offered choice list, and answers with the queued choices front first.
class ScriptedEditDialogs final : public EditDialogs {
public:
    EditChoice editItem(const ItemEditView& view, const std::vector<EditChoice>& available) override {
        shownViews.push_back(view);
        lastAvailable = available;
        // With nothing queued the dialog answers None, so the edit ends without changes.
        if (choices.empty()) return EditChoice::None;
        const EditChoice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    // Counts how often the multiple-edit dialog opened and returns whatever multiple holds; left
    // unset it stands for a cancelled dialog, as the cancel test relies on.
    std::optional<MultipleEditChoice> editItems() override {
        ++multipleShown;
        return multiple;
    }

    // One choice is consumed per editItem call, and editOne pushes exactly one.
    std::deque<EditChoice> choices;
    std::optional<MultipleEditChoice> multiple;
    std::vector<ItemEditView> shownViews;
    std::vector<EditChoice> lastAvailable;
    int multipleShown = 0;
};

// Full names that, joined with a revision as name|revision, form the row keys.
const char* const kTax = "/docs/Tax.doc";
const char* const kNotes = "/docs/notes.txt";
const char* const kBeach = "/pics/beach.jpg";

class EditCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeEmptyVault(path);
        // Each tuple gives name, revision, stored bytes, original size, category, description and
        // label, as the first test reads them back; the original size 2048 shows as 2KB.
        test::insertItems(path, {{kTax, 1, "x", 2048, "Work", "TAX return", "urgent"},
                                 {kTax, 2, "x", 2048, "Work", "TAX return 2", "NONE"},
                                 {kNotes, 1, "x", 10, "Home", "shopping", "NONE"},
                                 {kBeach, 1, "x", 500, "Photos", "holiday", "NONE"}});
        // The categories table is filled directly so that after load the category box holds Home,
        // Photos and Work, with "all categories" at index 0.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "insert into categories values ('Home'),('Photos'),('Work')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        state.vault.path = path;
        // The ASSERT ends the test at once if the vault cannot be loaded, so no test runs on an
        // empty list.
        ASSERT_TRUE(state.list.loadVault(services));
        // Clears whatever the load reported, so progress checks see only the edit's calls.
        progress = {};
        state.changeLog.limit = 500;
    }

    // Hands the keys straight to editCommand; an empty list opens no dialog at all.
    EditOutcome edit(std::vector<std::string> keys) { return editCommand(context, keys); }
    // Queues one dialog answer and edits a single row key: kTax with revision 1 gives
    // "/docs/Tax.doc|1".
    EditOutcome editOne(const std::string& name, int revision, EditChoice choice) {
        dialogs.choices.push_back(choice);
        return edit({name + "|" + std::to_string(revision)});
    }
    // Reads one column or expression, such as count(), for the row with this name and revision,
    // always as text, so counts compare as "0" or "1".
    std::string column(const std::string& column, const std::string& name, int revision) const {
        return test::queryText(path, "select " + column + " from vault where name='" + name +
                                         "' and revision=" + std::to_string(revision));
    }
    // Ordered by date so the actions appear in the order they were written.
    std::vector<std::string> logActions() const {
        std::vector<std::string> actions;
        Statement rows(state.vault.connection.get(), "select action from log order by date");
        while (rows.nextRow(1)) actions.push_back(rows.text(0));
        return actions;
    }
    // The cache holds every loaded row, while rows() holds only those shown under the current
    // category. A row moved to another category stays in cached() but drops out of listed(); both
    // return nullptr for an absent key.
    const ItemRow* cached(const std::string& rowKey) const {
        for (const RowRef& row : state.list.cache())
            if (row->rowKey == rowKey) return row.get();
        return nullptr;
    }
    const ItemRow* listed(const std::string& rowKey) const {
        for (const RowRef& row : state.list.rows())
            if (row->rowKey == rowKey) return row.get();
        return nullptr;
    }
    // Keeps only plain message prompts, leaving out category, open and text prompts.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const test::Shown& shown : prompts.shown())
            if (shown.kind == "message") texts.push_back(shown.text);
        return texts;
    }
    // Installs a trigger that aborts any update of rows with this name, every revision, so the
    // command's update fails while other rows stay writable.
    void refuseUpdatesOf(const std::string& name) {
        const std::string sql = "create trigger refuse before update on vault when old.name='" + name +
                                "' begin select raise(abort, 'refused'); end";
        Statement trigger(state.vault.connection.get(), sql.c_str());
        ASSERT_TRUE(trigger.execute());
    }

    // Members initialize in declaration order. dir must precede path and folders, and state must
    // precede services and context, which keep references into it.
    test::TempDir dir;
    std::string path = dir.file("v.ddb");
    ProgramFolders folders{dir.file("Arkelon")};
    MainState state;
    VaultHooks hooks;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    test::RecordingSpeech speech;
    test::RecordingResultLog resultLog;
    ScriptedEditDialogs dialogs;
    FakeTypes types;
    ListServices services{state.vault, prompts, progress, folders, hooks, {}, state.filters};
    EditContext context{state, services, speech, dialogs, resultLog, types, {}};
};

// A talk.ini holding Talk:yes makes the command speak its purpose once before the dialog shows.
TEST_F(EditCommandTest, OneRowShowsItsFieldsWithTheLaterActionsDisabled) {
    dir.write("talk.ini", "Talk:yes\n");
    const EditOutcome outcome = editOne(kTax, 1, EditChoice::None);

    EXPECT_EQ(speech.spoken,
              std::vector<std::string>{"This should be used to change item's or multiple items attributes in your vault."});
    ASSERT_EQ(dialogs.shownViews.size(), 1u);
    const ItemEditView& view = dialogs.shownViews[0];
    // The caption joins the short name, the revision and the type name from FakeTypes.
    EXPECT_EQ(view.caption, "Vault Item:  Tax.doc   Revision:  1   Type:  Word document");
    EXPECT_EQ(view.description, "TAX return");
    EXPECT_EQ(view.category, "Work");
    EXPECT_EQ(view.label, "urgent");
    EXPECT_EQ(view.location, kTax);
    // The fixture stores 1 byte for a 2048-byte file.
    EXPECT_EQ(view.sizeSummary, "Original File Size: 2KB    Vault Item Size: 1B    Packed: 100%    Arkelon Compressed: Yes");
    // With no actions set in the context, only the four field edits are offered; setting
    // openForEditing adds that choice, as a later test shows.
    EXPECT_EQ(dialogs.lastAvailable, (std::vector<EditChoice>{EditChoice::Category, EditChoice::Description,
                                                              EditChoice::SyncLocation, EditChoice::Label}));
    // Choosing None writes nothing and asks nothing.
    EXPECT_FALSE(outcome.rowsChanged || outcome.categoriesChanged);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(EditCommandTest, DoesNothingWithoutSelection) {
    edit({});
    EXPECT_TRUE(dialogs.shownViews.empty());
    EXPECT_EQ(dialogs.multipleShown, 0);
}

// Setting the action both offers the choice and runs the callback exactly once when it is chosen.
TEST_F(EditCommandTest, OpenForEditingRunsTheOpenAction) {
    int opened = 0;
    context.actions.openForEditing = [&] { ++opened; };
    editOne(kTax, 1, EditChoice::OpenForEditing);
    EXPECT_EQ(opened, 1);
    EXPECT_NE(std::find(dialogs.lastAvailable.begin(), dialogs.lastAvailable.end(), EditChoice::OpenForEditing),
              dialogs.lastAvailable.end());
}

// Under all categories the changed row stays listed. The prompt starts from the current category
// and only revision 1 changes, with no log row. With the last CategoryChoice flag false,
// categoriesChanged stays false.
TEST_F(EditCommandTest, CategoryChangeUnderAllCategoriesKeepsTheRow) {
    prompts.queue(CategoryChoice{true, "Home", false});
    const EditOutcome outcome = editOne(kTax, 1, EditChoice::Category);
    ASSERT_EQ(prompts.shown().at(0).kind, "category");
    EXPECT_EQ(prompts.shown()[0].text, "Work");
    EXPECT_EQ(column("category", kTax, 1), "Home");
    EXPECT_EQ(column("category", kTax, 2), "Work");
    EXPECT_EQ(messages(), std::vector<std::string>{"Item's category was updated successfully.      "});
    EXPECT_EQ(cached("/docs/Tax.doc|1")->category, "Home");
    EXPECT_NE(listed("/docs/Tax.doc|1"), nullptr);
    EXPECT_TRUE(outcome.rowsChanged);
    EXPECT_FALSE(outcome.categoriesChanged);
    EXPECT_TRUE(logActions().empty());
}

TEST_F(EditCommandTest, CategoryChangeAwayFromTheShownCategoryDropsTheRow) {
    // Index 3 is Work because index 0 is "all categories", followed by Home and Photos; both
    // Tax.doc revisions are in Work, hence two rows.
    state.list.showCategory(services, 3);  // "Work"
    ASSERT_EQ(state.list.shownCategory(), "Work");
    ASSERT_EQ(state.list.rows().size(), 2u);
    prompts.queue(CategoryChoice{true, "Photos", false});
    editOne(kTax, 2, EditChoice::Category);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Item's category was updated successfully.      \nHowever, you will not see it until "
                              "you change your current category.      "});
    // Moving revision 2 to Photos takes it off the shown list, leaving one row, while the cache
    // keeps it with its new category.
    EXPECT_EQ(listed("/docs/Tax.doc|2"), nullptr);
    EXPECT_EQ(state.list.rows().size(), 1u);
    EXPECT_EQ(cached("/docs/Tax.doc|2")->category, "Photos");
}

TEST_F(EditCommandTest, TheSameCategoryChangesNothingButANewTableRefillsTheBox) {
    // Work is already the category, so nothing is written and no message shows; the true flag
    // alone makes the command refill the box from the table.
    prompts.queue(CategoryChoice{true, "Work", true});
    // Letters goes straight into the table on the open connection, so only a re-read of the table
    // can put it in the box.
    Statement insert(state.vault.connection.get(), "insert into categories VALUES ('Letters')");
    ASSERT_TRUE(insert.execute());
    const EditOutcome outcome = editOne(kTax, 1, EditChoice::Category);
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(outcome.rowsChanged);
    EXPECT_TRUE(outcome.categoriesChanged);
    // The box lists "all categories" first, then the table's names in sorted order.
    EXPECT_EQ(state.list.categories(),
              (std::vector<std::string>{"all categories", "Home", "Letters", "Photos", "Work"}));
}

TEST_F(EditCommandTest, DescriptionChangeUpdatesVaultListAndCacheWithoutALogRow) {
    // The description lives in the keyword column; unlike a label change, saving it shows no
    // message and writes no log row.
    prompts.queueText("TAX return 2025");
    editOne(kTax, 1, EditChoice::Description);
    ASSERT_EQ(prompts.shown().at(0).title, "Update Description");
    EXPECT_EQ(prompts.shown()[0].text, "TAX return");
    EXPECT_EQ(prompts.shown()[0].mode, TextEntryMode::Description);
    EXPECT_EQ(column("keyword", kTax, 1), "TAX return 2025");
    EXPECT_EQ(listed("/docs/Tax.doc|1")->description, "TAX return 2025");
    EXPECT_EQ(cached("/docs/Tax.doc|1")->description, "TAX return 2025");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(logActions().empty());
}

// The trigger makes all three updates fail. The queued answers are consumed in order, text,
// category, text, one per edit. Each failure names the short file name with an error icon, and the
// cached row keeps its old values.
TEST_F(EditCommandTest, FailedUpdatesSayWhatAndChangeNothing) {
    refuseUpdatesOf(kTax);
    prompts.queueText("new words");
    prompts.queue(CategoryChoice{true, "Home", false});
    prompts.queueText("later");
    for (const EditChoice choice : {EditChoice::Description, EditChoice::Category, EditChoice::Label})
        editOne(kTax, 1, choice);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Unable to update description for: Tax.doc.     ",
                                                    "Unable to update category for: Tax.doc.     ",
                                                    "Unable to update label for: Tax.doc.     "}));
    EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
    const ItemRow* row = cached("/docs/Tax.doc|1");
    EXPECT_EQ(row->description, "TAX return");
    EXPECT_EQ(row->category, "Work");
    EXPECT_EQ(row->label, "urgent");
    EXPECT_TRUE(logActions().empty());
}

// The prompt starts from the current label; a saved label gives a success message and one log row
// naming the new label and the full item name.
TEST_F(EditCommandTest, LabelChangeIsLogged) {
    prompts.queueText("paid");
    editOne(kTax, 1, EditChoice::Label);
    ASSERT_EQ(prompts.shown().at(0).title, "Update Label");
    EXPECT_EQ(prompts.shown()[0].text, "urgent");
    EXPECT_EQ(prompts.shown()[0].mode, TextEntryMode::Label);
    EXPECT_EQ(column("label", kTax, 1), "paid");
    EXPECT_EQ(cached("/docs/Tax.doc|1")->label, "paid");
    EXPECT_EQ(messages(), std::vector<std::string>{"The vault item label was updated successfully.     "});
    EXPECT_EQ(logActions(), std::vector<std::string>{"Changed Label: paid For: /docs/Tax.doc"});
}

// Nothing is queued on the prompts, so each prompt comes back empty and every edit stops before
// writing or showing a message.
TEST_F(EditCommandTest, CancelledPromptsChangeNothing) {
    for (const EditChoice choice : {EditChoice::Description, EditChoice::Label, EditChoice::Category,
                                    EditChoice::SyncLocation})
        editOne(kTax, 1, choice);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(column("label", kTax, 1), "urgent");
    EXPECT_TRUE(logActions().empty());
}

class SyncLocationTest : public EditCommandTest {
protected:
    // Writes a real file into the temp folder and returns its full path for the open prompt to
    // hand back.
    std::string chosen(const std::string& name) {
        dir.write(name, "new place");
        return dir.file(name);
    }
};

// Only revision 2 is renamed to the chosen file: its short name is stored lower-cased, scanned is
// reset to no, and revision 1 keeps the old name. The list row key follows the new name while
// fileName keeps its case. The open prompt filters by the item's extension and starts in the
// program folder, and setup.ini then records the chosen file's folder after "Last:".
TEST_F(SyncLocationTest, MovesOnlyTheEditedRevision) {
    const std::string target = chosen("Tax.doc");
    prompts.queue(std::optional<std::string>(target));
    const EditOutcome outcome = editOne(kTax, 2, EditChoice::SyncLocation);

    ASSERT_EQ(prompts.shown().at(0).kind, "open");
    EXPECT_EQ(prompts.shown()[0].title, "Update Vault Item's Synchronize Location ");
    EXPECT_EQ(prompts.shown()[0].text, "File (*.doc)|*.doc||");
    EXPECT_EQ(prompts.shown()[0].initialFolder, folders.program());
    EXPECT_EQ(column("count()", target, 2), "1");
    EXPECT_EQ(column("shortname", target, 2), "tax.doc");
    EXPECT_EQ(column("scanned", target, 2), "no");
    EXPECT_EQ(column("count()", kTax, 2), "0");
    EXPECT_EQ(column("count()", kTax, 1), "1");
    EXPECT_EQ(listed("/docs/Tax.doc|2"), nullptr);
    ASSERT_NE(listed(target + "|2"), nullptr);
    EXPECT_EQ(listed(target + "|2")->fileName, "Tax.doc");
    EXPECT_NE(cached(target + "|2"), nullptr);
    EXPECT_TRUE(outcome.rowsChanged);
    EXPECT_EQ(messages(), std::vector<std::string>{"Synchronize location was updated successfully.     "});
    EXPECT_EQ(logActions(), std::vector<std::string>{"Updated Synchronize Location: " + target});
    EXPECT_EQ(dir.read("setup.ini"), "Last:" + dir.path() + "\n");
}

// A different file name needs a Yes. The first round has no answer queued, so revision 2 stays
// put; the second round queues Yes and the row moves.
TEST_F(SyncLocationTest, AnotherFileNameIsQuestionedFirst) {
    const std::string other = chosen("other.doc");
    prompts.queue(std::optional<std::string>(other));
    editOne(kTax, 2, EditChoice::SyncLocation);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].text,
              "Vault's file name does not match your selected file name.     \nDo you want to continue?     ");
    EXPECT_EQ(column("count()", kTax, 2), "1");

    prompts.queue(std::optional<std::string>(other));
    prompts.queue(Answer::Yes);
    editOne(kTax, 2, EditChoice::SyncLocation);
    EXPECT_EQ(column("count()", other, 2), "1");
}

// The dot in "bin.d" belongs to the folder, not the file name, so the extension comes from the
// file name alone and the filter falls back to any file.
TEST_F(SyncLocationTest, ANameWithoutExtensionAcceptsAnyFile) {
    test::insertItems(path, {{"/bin.d/Makefile", 1}});
    const std::string target = chosen("Makefile");
    prompts.queue(std::optional<std::string>(target));
    editOne("/bin.d/Makefile", 1, EditChoice::SyncLocation);
    EXPECT_EQ(prompts.shown().at(0).text, "File (*.*)|*.*||");
    EXPECT_EQ(column("count()", target, 1), "1");
}

// The chosen name already has a revision 2, so the move is refused with an error and the row, the
// list and the log stay as they were.
TEST_F(SyncLocationTest, ATakenRevisionIsRefused) {
    const std::string target = chosen("Tax.doc");
    test::insertItems(path, {{target, 2}});
    prompts.queue(std::optional<std::string>(target));
    editOne(kTax, 2, EditChoice::SyncLocation);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to update synchronize location for: Tax.doc.     "});
    EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
    EXPECT_EQ(column("count()", kTax, 2), "1");
    EXPECT_NE(listed("/docs/Tax.doc|2"), nullptr);
    EXPECT_TRUE(logActions().empty());
}

class MultipleEditTest : public EditCommandTest {
protected:
    // Revision 1 of each file; Tax.doc revision 2 is left out so the test can check that it stays
    // unchanged.
    const std::vector<std::string> keys = {"/docs/Tax.doc|1", "/docs/notes.txt|1", "/pics/beach.jpg|1"};
};

TEST_F(MultipleEditTest, GivesEveryRowTheValuesAndLogsTheNames) {
    // The three flags ask for description, category and label, in that order, as the later tests
    // with a single flag set show; the queued answers follow the same order.
    dialogs.multiple = MultipleEditChoice{true, true, true};
    prompts.queueText("Archive");
    prompts.queue(CategoryChoice{true, "Home", false});
    prompts.queueText("old");
    const EditOutcome outcome = edit(keys);

    ASSERT_GE(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[0].title, "Change Description");
    EXPECT_EQ(prompts.shown()[0].mode, TextEntryMode::Description);
    EXPECT_EQ(prompts.shown()[1].kind, "category");
    EXPECT_EQ(prompts.shown()[2].title, "Change Label");
    EXPECT_EQ(prompts.shown()[2].mode, TextEntryMode::Label);
    for (const auto& [name, revision] : {std::pair{kTax, 1}, {kNotes, 1}, {kBeach, 1}}) {
        EXPECT_EQ(column("keyword", name, revision), "Archive");
        EXPECT_EQ(column("category", name, revision), "Home");
        EXPECT_EQ(column("label", name, revision), "old");
    }
    EXPECT_EQ(column("keyword", kTax, 2), "TAX return 2");
    for (const std::string& key : keys) {
        EXPECT_EQ(listed(key)->description, "Archive");
        EXPECT_EQ(cached(key)->category, "Home");
        EXPECT_EQ(cached(key)->label, "old");
    }
    EXPECT_TRUE(outcome.rowsChanged);
    // The range runs from 0 to the row count, 3; the position steps to 1, 2 and 3, one per row,
    // and then resets to 0.
    EXPECT_EQ(progress.range, (std::pair<int, int>{0, 3}));
    EXPECT_EQ(progress.positions, (std::vector<int>{1, 2, 3, 0}));
    // A header status, one "Updating" line per short name, then an empty status that clears it.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Updating Vault Items - Press ESC key to cancel...",
                                                           "Updating Tax.doc", "Updating notes.txt",
                                                           "Updating beach.jpg", ""}));
    EXPECT_EQ(progress.holds, (test::Holds{{"Updating Vault Items - Press ESC key to cancel...", 100}}));
    EXPECT_FALSE(progress.barVisible);
    EXPECT_EQ(messages(), std::vector<std::string>{"All specified vault items were updated successfully.     "});
    // A single log row joins the short names with commas, in key order.
    EXPECT_EQ(logActions(), std::vector<std::string>{"Updated: Tax.doc,notes.txt,beach.jpg"});
    // The result log opens only when some row failed.
    EXPECT_TRUE(resultLog.shown.empty());
}

// Each failure goes to the result log captioned "Arkelon Edit Log" and the remaining rows are
// still written. With any failure there is no success message and no log row.
TEST_F(MultipleEditTest, FailuresGoToTheEditLogAndTheRestIsUpdated) {
    refuseUpdatesOf(kNotes);
    dialogs.multiple = MultipleEditChoice{false, false, true};
    prompts.queueText("checked");
    edit(keys);

    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Edit Log");
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"Unable to update label for: notes.txt"});
    EXPECT_EQ(column("label", kTax, 1), "checked");
    EXPECT_EQ(column("label", kNotes, 1), "NONE");
    EXPECT_EQ(column("label", kBeach, 1), "checked");
    EXPECT_EQ(cached("/docs/notes.txt|1")->label, "NONE");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(logActions().empty());
}

TEST_F(MultipleEditTest, CancelledDialogOrPromptsDoNothing) {
    // With multiple unset, the dialog opens once and returns nothing, so no prompt follows.
    edit(keys);
    EXPECT_EQ(dialogs.multipleShown, 1);
    EXPECT_TRUE(prompts.shown().empty());

    dialogs.multiple = MultipleEditChoice{false, false, true};
    // The label-only edit gets a cancelled text prompt, so no progress status is set and nothing
    // is written.
    prompts.queueText(std::nullopt);
    const EditOutcome outcome = edit(keys);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_FALSE(outcome.rowsChanged);
    EXPECT_TRUE(progress.statuses.empty());
    EXPECT_EQ(column("label", kTax, 1), "urgent");
    EXPECT_TRUE(logActions().empty());
}

TEST_F(MultipleEditTest, EscapeStopsAfterTheCurrentRow) {
    dialogs.multiple = MultipleEditChoice{true, false, false};
    prompts.queueText("first only");
    // One scripted escape, confirmed by the queued Yes, ends the loop after the first row: only
    // Tax.doc is written, and only it is logged.
    progress.escapes = 1;
    prompts.queue(Answer::Yes);
    edit(keys);
    EXPECT_EQ(column("keyword", kTax, 1), "first only");
    EXPECT_EQ(column("keyword", kNotes, 1), "shopping");
    EXPECT_EQ(logActions(), std::vector<std::string>{"Updated: Tax.doc"});
}

}  // namespace
}  // namespace arkelon
