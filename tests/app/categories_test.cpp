/*
 * Tests the category chooser against a real vault. The fixture seeds three categories, and each
 * test builds a chooser from the rows that readCategories returns. Scripted prompts answer the add
 * and remove dialogs in queued order. Edits go through VaultCategoryEdits on the same database, so
 * the tests check both the chooser's rows and the stored table.
 */
#include "app/categories.h"

#include <gtest/gtest.h>

#include "core/store/category_store.h"
#include "support/opened_vault.h"
#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

using Rows = std::vector<std::string>;

class CategoriesTest : public ::testing::Test {
protected:
    // Seeded out of alphabetical order, so the first test shows that reading the table sorts the
    // names into Bills, Invoices, Letters.
    CategoriesTest() {
        vault.exec("insert into categories values ('Letters')");
        vault.exec("insert into categories values ('Bills')");
        vault.exec("insert into categories values ('Invoices')");
    }
    // Each call builds a new chooser from the table as it is now, so rows a test inserts or
    // deletes show up at the next open.
    CategoryChooser open(std::string_view preselect = "") {
        return CategoryChooser(readCategories(vault.db()), preselect, edits, prompts);
    }

    test::OpenedVault vault;
    // Declared after vault because members are initialised in declaration order, so this is built
    // on a database that is already open.
    VaultCategoryEdits edits{vault.db()};
    test::ScriptedPrompts prompts;
};

TEST_F(CategoriesTest, OpensInOrderWithThePreselectedRowCurrent) {
    EXPECT_EQ(readCategories(vault.db()), (Rows{"Bills", "Invoices", "Letters"}));
    // The preselect match is exact. Letters is row 2 of the sorted list, while lowercase letters
    // matches nothing and falls back to row 0, as an empty preselect does.
    EXPECT_EQ(open("Letters").current(), 2u);
    EXPECT_EQ(open("letters").current(), 0u);
    EXPECT_EQ(open().current(), 0u);

    // With the table emptied, the preselected name has no row to land on, so there is no current
    // row and save reports nothing chosen.
    vault.exec("delete from categories");
    const CategoryChooser empty = open("Bills");
    EXPECT_FALSE(empty.hasCurrent());
    EXPECT_FALSE(empty.save().chosen);
}

TEST_F(CategoriesTest, SaveReturnsTheCurrentRowAndCancelNothing) {
    CategoryChooser chooser = open("Letters");
    // Index 7 is past the end of three rows and is ignored, so row 1, Invoices, stays current.
    chooser.select(1);
    chooser.select(7);
    const CategoryChoice saved = chooser.save();
    EXPECT_TRUE(saved.chosen);
    EXPECT_EQ(saved.category, "Invoices");
    EXPECT_FALSE(saved.tableChanged);

    // Cancel reports nothing chosen and an empty category, even after a save on the same chooser.
    const CategoryChoice cancelled = chooser.cancel();
    EXPECT_FALSE(cancelled.chosen);
    EXPECT_EQ(cancelled.category, "");
}

TEST_F(CategoriesTest, AddingStoresANewNameAndRefusesAnExactDuplicate) {
    CategoryChooser chooser = open();
    // Invoices already exists, so this add shows the text prompt, then an error message, and
    // leaves the table unchanged.
    prompts.queueText("Invoices");
    chooser.add();
    EXPECT_EQ(prompts.shown().at(0).kind, "text");
    EXPECT_EQ(prompts.shown().at(0).title, "Add Category");
    EXPECT_EQ(prompts.shown().at(0).mode, TextEntryMode::Description);
    EXPECT_EQ(prompts.shown().at(1).text, "You alredy have this category.     ");
    EXPECT_EQ(prompts.shown().at(1).icon, Icon::Error);
    EXPECT_FALSE(chooser.tableChanged());

    // The duplicate check is case-sensitive. The lowercase name is stored, sorts after the
    // capitalised ones and becomes current at row 3.
    prompts.queueText("invoices");
    chooser.add();
    EXPECT_EQ(chooser.rows(), (Rows{"Bills", "Invoices", "Letters", "invoices"}));
    EXPECT_EQ(chooser.current(), 3u);
    EXPECT_TRUE(chooser.tableChanged());
    EXPECT_EQ(readCategories(vault.db()), (Rows{"Bills", "Invoices", "Letters", "invoices"}));

    chooser.add();  // cancelled
    EXPECT_EQ(chooser.rows().size(), 4u);
}

TEST_F(CategoriesTest, RemovingRefusesCategoriesInUse) {
    // Two items use Bills, so even after Yes to the confirmation the removal is refused with a
    // second message and three rows remain.
    test::insertItems(vault.path, {{.name = "/a/x.doc", .revision = 1, .category = "Bills"},
                                   {.name = "/a/y.doc", .revision = 1, .category = "Bills"}});
    CategoryChooser chooser = open("Bills");
    prompts.queue(Answer::Yes);
    chooser.remove();
    EXPECT_EQ(prompts.texts(), (Rows{"Do you want to remove Bills?     ",
                                     "You have vault items using this category.     "}));
    EXPECT_EQ(readCategories(vault.db()).size(), 3u);

    // Moving every item to Letters frees Bills for removal.
    vault.exec("update vault set category='Letters'");
    chooser.remove();  // answered No
    EXPECT_EQ(readCategories(vault.db()).size(), 3u);
    prompts.queue(Answer::Yes);
    chooser.remove();
    EXPECT_EQ(readCategories(vault.db()), (Rows{"Invoices", "Letters"}));
    // Cancel still reports tableChanged after a removal, even though nothing was chosen.
    EXPECT_TRUE(chooser.cancel().tableChanged);
}

TEST_F(CategoriesTest, TheRowAboveTheRemovedOneBecomesCurrent) {
    // The chooser starts on Letters, row 2. Removing it makes Invoices, row 1, current. Removing
    // Bills at row 0 keeps row 0 current, since there is no row above. Removing the last row
    // leaves no current row.
    CategoryChooser chooser = open("Letters");
    // Each removal needs its own Yes, queued just before the call.
    auto removeCurrent = [&] {
        prompts.queue(Answer::Yes);
        chooser.remove();
    };
    removeCurrent();
    EXPECT_EQ(chooser.rows(), (Rows{"Bills", "Invoices"}));
    EXPECT_EQ(chooser.current(), 1u);
    chooser.select(0);
    removeCurrent();
    EXPECT_EQ(chooser.rows(), (Rows{"Invoices"}));
    EXPECT_EQ(chooser.current(), 0u);
    removeCurrent();
    EXPECT_TRUE(chooser.rows().empty());
    EXPECT_FALSE(chooser.hasCurrent());
    EXPECT_TRUE(readCategories(vault.db()).empty());
}

}  // namespace
}  // namespace arkelon
