/*
 * Tests how ItemList drops rows and moves the selection, on a vault of four rows in the categories
 * Home and Work. SetUp writes the vault file, inserts rows and categories and loads the list
 * through the ItemListWorld members, so each case starts with all rows shown and cached.
 */
#include <gtest/gtest.h>

#include "support/item_list_world.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

class ItemListRowsTest : public ::testing::Test, protected test::ItemListWorld {
protected:
    void SetUp() override {
        test::writeEmptyVault(path);
        test::insertItems(path, {{"/d/a.txt", 0, "x", 1, "Work"}, {"/d/a.txt", 1, "x", 1, "Work"},
                                 {"/d/b.txt", 0, "x", 1, "Home"}, {"/d/c.txt", 0, "x", 1, "Home"}});
        // Category index 0 is "all categories", then Home at 1 and Work at 2, sorted by name.
        test::insertCategories(path, {"Home", "Work"});
        vault.path = path;
        ASSERT_TRUE(list.loadVault(services));
    }
};

TEST_F(ItemListRowsTest, RemovedRowLeavesListAndCache) {
    list.showCategory(services, 1);
    ASSERT_EQ(test::rowKeys(list.rows()), (std::vector<std::string>{"/d/b.txt|0", "/d/c.txt|0"}));
    // removeRow(1) takes c.txt out of both view and cache; index 5 is past the end and changes
    // nothing.
    list.removeRow(1);
    list.removeRow(5);
    EXPECT_EQ(test::rowKeys(list.rows()), std::vector<std::string>{"/d/b.txt|0"});
    EXPECT_EQ(test::rowKeys(list.cache()), (std::vector<std::string>{"/d/a.txt|1", "/d/a.txt|0", "/d/b.txt|0"}));
}

TEST_F(ItemListRowsTest, SelectionMovesToTheRowAboveTheRemovedOne) {
    // Each pair is a removed index and the selection expected: the row above it, or 0 for the top
    // row.
    const std::pair<int, int> cases[] = {{2, 1}, {0, 0}, {4, 3}};
    for (const auto& [removed, selected] : cases) {
        list.selectAbove(removed);
        EXPECT_EQ(list.selectedRow(), selected) << removed;
    }
    while (!list.rows().empty()) list.removeRow(0);
    // With no rows left, the selection becomes -1.
    list.selectAbove(0);
    EXPECT_EQ(list.selectedRow(), -1);
}

TEST_F(ItemListRowsTest, EveryCachedRowReplacesCategoryAndFilter) {
    list.showCategory(services, 2);
    ASSERT_TRUE(list.applyFilter(services, FilterMode::FileNames, "a.txt"));
    ASSERT_EQ(list.rows().size(), 2u);
    // Shows the whole cache, resets the category to 0, turns the filter off and selects row 0.
    list.showEveryCachedRow();
    EXPECT_FALSE(list.filterOn());
    EXPECT_EQ(list.categoryIndex(), 0);
    EXPECT_EQ(test::rowKeys(list.rows()), test::rowKeys(list.cache()));
    EXPECT_EQ(list.selectedRow(), 0);
}

}  // namespace
}  // namespace arkelon
