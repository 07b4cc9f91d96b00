/*
 * Tests ItemRemoval against a seven-item or small categorised vault built through the shared
 * command fixture, checking what remove and removeItemRow leave behind. Each test queues the
 * replies the confirmations will get, runs one command, then compares the vault rows, the shown
 * and cached list keys, the prompt texts, the log line, the progress calls and the selection. A
 * SQL trigger makes the vault refuse one chosen delete, so partial failures can be checked without
 * touching the removal code itself.
 */
#include "app/item_removal.h"

#include "item_commands_fixture.h"

namespace arkelon {
namespace {

class ItemRemovalTest : public test::ItemCommandsTest {
protected:
    // Seven items a.txt .. g.txt, shown in that order.
    void storeSeven() {
        // Each letter becomes /docs/<letter>.txt with the letter itself as content, so row i holds
        // the i-th letter.
        for (const char* letter : {"a", "b", "c", "d", "e", "f", "g"})
            store({{"/docs/" + std::string(letter) + ".txt", letter}});
    }
    // The vault refuses to delete this item, as a locked or damaged vault would.
    void refuseDeleting(const std::string& name) const {
        // The trigger aborts only the delete whose old.name matches, so every other row still
        // goes. Because it is always named keep, a second call in the same test would fail on that
        // name.
        runSql(("create trigger keep before delete on vault when old.name='" + name +
                       "' begin select raise(abort, 'kept'); end")
                          .c_str());
    }
    // Counts every row of the vault table, so each stored revision counts once; the text result is
    // parsed because queryText returns a string.
    int64_t items() const { return std::stoll(test::queryText(path, "select count() from vault")); }

    // Built on the fixture's context, so it shares the state, prompts and progress objects the
    // assertions inspect.
    ItemRemoval removal{context};
};

TEST_F(ItemRemovalTest, RemovesExactlyTheSelectedRowsWhenOneFails) {
    storeSeven();
    refuseDeleting("/docs/e.txt");
    load();
    prompts.queue(Answer::Yes);
    state.multipleSelection = true;

    // Rows 6, 1 and 4 are g, b and e, passed unsorted; the status lines below show them handled in
    // ascending order b, e, g.
    const RemovalOutcome outcome = removal.remove({6, 1, 4});

    // Keys are name|revision; e.txt stays because its delete was refused, and b.txt and g.txt are
    // gone.
    const std::vector<std::string> left{"/docs/a.txt|0", "/docs/c.txt|0", "/docs/d.txt|0", "/docs/e.txt|0",
                                        "/docs/f.txt|0"};
    EXPECT_EQ(shownKeys(), left);
    EXPECT_EQ(cachedKeys(), left);
    EXPECT_EQ(items(), 5);
    EXPECT_EQ(state.list.total(), 5);
    // The multi-row failure message carries the full stored name, while the log and status lines
    // use the base name.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Do you want to remove selected items from your vault?     ",
                                                         "Unable to delete: /docs/e.txt.     "}));
    // Only successful deletes reach the log, so e.txt is absent.
    EXPECT_EQ(logActions(), "Deleted: b.txt,g.txt");
    EXPECT_TRUE(outcome.listChanged);
    EXPECT_TRUE(outcome.vaultChanged);
    EXPECT_FALSE(state.multipleSelection);
    // g.txt went last, from position 5 of the rows left then: f.txt is the row above.
    EXPECT_EQ(state.list.selectedRow(), 4);
    // Three selected rows give the range 0..3. The bar steps through 0, 1, 2 and is put back to 0
    // at the end.
    EXPECT_EQ(progress.range, (std::pair{0, 3}));
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 2, 0}));
    // The banner comes first, each item follows with its 0-based index, and an empty status clears
    // the line at the end.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Removing Files From Vault - Press ESC key to cancel...",
                                                           "Removing 0 ( b.txt ) from a list of 3...",
                                                           "Removing 1 ( e.txt ) from a list of 3...",
                                                           "Removing 2 ( g.txt ) from a list of 3...", ""}));
    // The command's pause comes last, after the one of the load before it.
    EXPECT_EQ(progress.holds.back(), (test::Hold{"Removing Files From Vault - Press ESC key to cancel...", 100}));
    EXPECT_FALSE(progress.barVisible);
}

// With one escape reported, the second queued Yes confirms the cancel. Only a.txt is removed and
// b.txt stays, and the selection stays on row 0 because no row lies above.
TEST_F(ItemRemovalTest, RemoveSelectedStopsOnAConfirmedEscape) {
    storeSeven();
    load();
    prompts.queue(Answer::Yes);
    progress.escapes = 1;
    prompts.queue(Answer::Yes);
    removal.remove({0, 1});
    EXPECT_EQ(items(), 6);
    EXPECT_EQ(logActions(), "Deleted: a.txt");
    EXPECT_EQ(state.list.selectedRow(), 0);
}

TEST_F(ItemRemovalTest, NoToTheQuestionRemovesNothing) {
    storeSeven();
    load();
    // No reply is queued for either call. The unanswered question counts as No, so neither the
    // single-row nor the two-row request deletes anything.
    for (const std::vector<int>& rows : {std::vector<int>{2}, std::vector<int>{2, 3}}) {
        const RemovalOutcome outcome = removal.remove(rows);
        EXPECT_FALSE(outcome.listChanged);
        EXPECT_EQ(items(), 7);
    }
    // A single row names the item in the question; several rows get the generic wording.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Do you want to remove c.txt from the vault?     ",
                                                         "Do you want to remove selected items from your vault?     "}));
}

// Row 3 is d.txt, and after it goes the selection moves to row 2 (c.txt), the row above.
TEST_F(ItemRemovalTest, SingleRemovalLogsAndSelectsTheRowAbove) {
    storeSeven();
    load();
    prompts.queue(Answer::Yes);
    const RemovalOutcome outcome = removal.remove({3});
    EXPECT_TRUE(outcome.vaultChanged);
    EXPECT_EQ(items(), 6);
    EXPECT_EQ(state.list.rows().size(), 6u);
    EXPECT_EQ(state.list.cache().size(), 6u);
    EXPECT_EQ(state.list.selectedRow(), 2);
    EXPECT_EQ(state.list.total(), 6);
    EXPECT_EQ(logActions(), "Deleted: d.txt");
    // A single removal counts from 1 ("1 ... of 1"), unlike the 0-based indexes of the multi-row
    // run.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Removing 1 ( d.txt ) from a list of 1...", ""}));
}

// When the refused row is the only one, nothing changes, and the error names just the base name
// a.txt.
TEST_F(ItemRemovalTest, FailedSingleRemovalKeepsTheRow) {
    storeSeven();
    refuseDeleting("/docs/a.txt");
    load();
    prompts.queue(Answer::Yes);
    const RemovalOutcome outcome = removal.remove({0});
    EXPECT_FALSE(outcome.vaultChanged);
    EXPECT_EQ(state.list.rows().size(), 7u);
    EXPECT_EQ(prompts.texts().back(), "Unable to delete: a.txt.     ");
    EXPECT_EQ(logActions(), "");
}

// The category list reads all categories, Home, Work, so index 2 shows Work with only a.txt. The
// first Yes removes the item; the second accepts dropping the emptied category.
TEST_F(ItemRemovalTest, RemovingTheLastItemOfACategoryOffersToRemoveIt) {
    store({{"/docs/a.txt", "a", "Work"}, {"/docs/b.txt", "b", "Home"}});
    runSql("insert into categories values ('Home'),('Work')");
    load();
    state.list.showCategory(services, 2);
    ASSERT_EQ(state.list.shownCategory(), "Work");
    prompts.queue(Answer::Yes);
    prompts.queue(Answer::Yes);

    removal.remove({0});

    EXPECT_EQ(prompts.texts().back(), "No items left. Do you want to remove this category?    ");
    EXPECT_EQ(test::queryText(path, "select group_concat(category) from categories"), "Home");
    // Work is gone from both the categories table and the picker, and the view falls back to index
    // 0, all categories.
    EXPECT_EQ(state.list.categories(), (std::vector<std::string>{"all categories", "Home"}));
    EXPECT_EQ(state.list.categoryIndex(), 0);
    EXPECT_EQ(shownKeys(), std::vector<std::string>{"/docs/b.txt|0"});
}

// Only one Yes is queued, so the category question goes unanswered and Work is kept. The view
// still switches to all categories, where b.txt remains.
TEST_F(ItemRemovalTest, KeepingAnEmptiedCategoryStillShowsAll) {
    store({{"/docs/a.txt", "a", "Work"}, {"/docs/b.txt", "b", "Home"}});
    runSql("insert into categories values ('Home'),('Work')");
    load();
    state.list.showCategory(services, 2);
    prompts.queue(Answer::Yes);
    removal.remove({0});
    EXPECT_EQ(test::queryText(path, "select group_concat(category) from categories"), "Home,Work");
    EXPECT_EQ(state.list.categoryIndex(), 0);
    EXPECT_EQ(shownKeys(), std::vector<std::string>{"/docs/b.txt|0"});
}

// Emptying the whole vault asks no category question even though Work becomes empty; the selection
// becomes -1 and the total 0.
TEST_F(ItemRemovalTest, RemovingTheLastItemOfTheVaultAsksNothingMore) {
    store({{"/docs/a.txt", "a", "Work"}});
    runSql("insert into categories values ('Work')");
    load();
    prompts.queue(Answer::Yes);
    removal.remove({0});
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Do you want to remove a.txt from the vault?     "});
    EXPECT_TRUE(state.list.rows().empty());
    EXPECT_EQ(state.list.selectedRow(), -1);
    EXPECT_EQ(state.list.total(), 0);
}

// With seven rows, 7 and -1 fall outside 0..6 and return false. Row 6 (g.txt) is deleted without
// any prompt being shown.
TEST_F(ItemRemovalTest, RemoveItemRowIgnoresRowsOutsideTheList) {
    storeSeven();
    load();
    EXPECT_FALSE(removal.removeItemRow(7));
    EXPECT_FALSE(removal.removeItemRow(-1));
    EXPECT_TRUE(removal.removeItemRow(6));
    EXPECT_EQ(items(), 6);
    EXPECT_TRUE(prompts.shown().empty());
}

// talk.ini with Talk:yes turns speech on; the tip is spoken even though no reply is queued for the
// confirmation.
TEST_F(ItemRemovalTest, SingleRemovalSpeaksItsTip) {
    dir.write("talk.ini", "Talk:yes\n");
    storeSeven();
    load();
    removal.remove({0});
    EXPECT_EQ(speech.spoken, std::vector<std::string>{"This should be used to remove one file from your vault not your PC."});
}

}  // namespace
}  // namespace arkelon
