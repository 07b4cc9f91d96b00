/*
 * Tests the change-log options dialog model. It turns a row limit into a checkbox plus a list
 * entry, writes the limit to Arkelon.ini on save, and can erase the log table at once. Each test
 * opens a real empty vault holding two log rows, builds the dialog on it, and reads back the ini
 * file and the prompts shown. result() stays empty while the dialog is open and is set by save,
 * cancel or view. After cancel, a later save writes nothing.
 */
#include "app/change_log_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/settings/program_folders.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

class ChangeLogOptionsTest : public ::testing::Test {
protected:
    ChangeLogOptionsTest() {
        test::writeEmptyVault(dir.file("v.ddb"));
        connection.open(dir.file("v.ddb"));
        // Two rows give erase something to remove, and they let the save test show that switching
        // logging off alone keeps them.
        executeIgnoringResult(connection.get(),
                              "insert into log values ('desk', '2001-01-01 10:00:00', 'v', 'Open', 'ann'), "
                              "('desk', '2001-01-01 10:00:01', 'v', 'Close', 'ann')");
    }
    // These dialogs share the fixture's prompts, so shown() gathers messages from each dialog
    // built in a test.
    ChangeLogOptions options(int limit) { return ChangeLogOptions(limit, connection, folders, prompts); }
    int64_t logRows() const { return queryInteger(connection.get(), "select count() from log", -1); }
    // The ini file is the only trace a save leaves on disk, so its absence shows nothing was
    // written.
    bool iniExists() const { return std::filesystem::exists(dir.file("Arkelon.ini")); }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    Connection connection;
    test::ScriptedPrompts prompts;
};

TEST_F(ChangeLogOptionsTest, OpensOnTheCurrentLimit) {
    struct Case {
        int limit;
        bool enabled;
        int entry;
    };
    // An unlisted limit shows the first entry but stays the dialog's value until one is chosen.
    for (const Case c : {Case{0, false, 0}, Case{500, true, 0}, Case{1000, true, 1}, Case{7000, true, 7},
                         Case{10000, true, 10}, Case{750, true, 0}}) {
        const ChangeLogOptions o = options(c.limit);
        EXPECT_EQ(o.enabled(), c.enabled) << c.limit;
        EXPECT_EQ(o.selectedEntry(), c.entry) << c.limit;
        EXPECT_EQ(o.value(), c.limit);
        EXPECT_FALSE(o.result());
    }
}

TEST_F(ChangeLogOptionsTest, CheckingAndChoosingSetTheValue) {
    ChangeLogOptions o = options(3000);
    // Unchecking forces the value to 0, and entry choices are then ignored.
    o.setEnabled(false);
    EXPECT_FALSE(o.enabled());
    EXPECT_EQ(o.value(), 0);
    o.chooseEntry(4);
    EXPECT_EQ(o.value(), 0) << "the list is hidden while logging is off";

    // Checking again does not bring back 3000. The value restarts at entry 0, which is 500.
    o.setEnabled(true);
    EXPECT_EQ(o.value(), 500);
    EXPECT_EQ(o.selectedEntry(), 0);
    for (int entry = 1; entry <= 10; ++entry) {
        o.chooseEntry(entry);
        EXPECT_EQ(o.value(), entry * 1000);
        EXPECT_EQ(o.selectedEntry(), entry);
    }
    // Entry 0 maps back to 500, and indexes outside 0 to 10 leave the value unchanged.
    o.chooseEntry(0);
    EXPECT_EQ(o.value(), 500);
    o.chooseEntry(11);
    o.chooseEntry(-1);
    EXPECT_EQ(o.value(), 500);
}

TEST_F(ChangeLogOptionsTest, EraseIsNotUndoneByCancel) {
    ChangeLogOptions o = options(2000);
    // Erase deletes the rows straight away and confirms with an information message, without
    // closing the dialog.
    o.erase();
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Change log was cleared successfully.     "}));
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Information);
    EXPECT_FALSE(o.result()) << "the dialog stays open";

    // A later cancel neither restores the rows nor writes the ini.
    o.cancel();
    EXPECT_EQ(o.result(), ChangeLogOptionsResult::Cancelled);
    EXPECT_EQ(logRows(), 0);
    EXPECT_FALSE(iniExists());
}

TEST_F(ChangeLogOptionsTest, CancelWritesNothing) {
    ChangeLogOptions o = options(2000);
    // A chosen entry is dropped on cancel, and cancelling shows no message.
    o.chooseEntry(5);
    o.cancel();
    EXPECT_EQ(o.result(), ChangeLogOptionsResult::Cancelled);
    EXPECT_FALSE(iniExists());
    EXPECT_TRUE(prompts.shown().empty());
    o.save();
    EXPECT_FALSE(iniExists()) << "a closed dialog takes no more clicks";
}

TEST_F(ChangeLogOptionsTest, SaveWritesTheValueAndConfirms) {
    struct Case {
        int limit;
        std::function<void(ChangeLogOptions&)> edit;
        std::string written;
    };
    // The last case shows that an unlisted 750 left untouched is written exactly as given.
    const Case cases[] = {
        {2000, [](ChangeLogOptions& o) { o.chooseEntry(10); }, "Change Logs:10000"},
        {2000, [](ChangeLogOptions& o) { o.setEnabled(false); }, "Change Logs:0"},
        {0, [](ChangeLogOptions& o) { o.setEnabled(true); }, "Change Logs:500"},
        {750, [](ChangeLogOptions&) {}, "Change Logs:750"},
    };
    for (const Case& c : cases) {
        // Fresh prompts for each case, so texts() holds exactly one confirmation per save. Reading
        // the file after each save shows it is overwritten, not appended to.
        test::ScriptedPrompts fresh;
        ChangeLogOptions o(c.limit, connection, folders, fresh);
        c.edit(o);
        o.save();
        EXPECT_EQ(dir.read("Arkelon.ini"), c.written);
        EXPECT_EQ(fresh.texts(), (std::vector<std::string>{"Change log settings were saved successfully.     "}));
        EXPECT_EQ(o.result(), ChangeLogOptionsResult::Saved);
    }
    EXPECT_EQ(logRows(), 2) << "switching logging off keeps the rows until they are erased";
}

TEST_F(ChangeLogOptionsTest, ViewSavesSilentlyAndAsksForTheReport) {
    ChangeLogOptions o = options(0);
    o.setEnabled(true);
    o.chooseEntry(2);
    // View writes the value as save does, but shows no confirmation and ends with ViewRequested
    // instead of Saved.
    o.view();
    EXPECT_EQ(dir.read("Arkelon.ini"), "Change Logs:2000");
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(o.result(), ChangeLogOptionsResult::ViewRequested);
}

TEST_F(ChangeLogOptionsTest, NoSuccessIsClaimedWhenNothingWasWritten) {
    // A program folder that does not exist: the write fails even for root.
    const ProgramFolders gone(dir.file("gone/Arkelon"));
    ChangeLogOptions unwritable(2000, connection, gone, prompts);
    // The failed write shows no success message, yet the result is still Saved.
    unwritable.save();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(unwritable.result(), ChangeLogOptionsResult::Saved);

    // A limit of 20000 is above the largest entry. Saving it writes nothing and shows no message.
    ChangeLogOptions outOfRange = options(20000);
    outOfRange.save();
    EXPECT_FALSE(iniExists());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(outOfRange.result(), ChangeLogOptionsResult::Saved);
}

}  // namespace
}  // namespace arkelon
