/*
 * Tests ItemList on a real vault file: loading in sort order, size text, categories, filters with
 * a fall-back to a query, the count line, sorting, the status line of the selected item and the
 * keeping of view and cache in step when rows are added, updated or dropped. fill writes two
 * revisions of Tax.txt, one photo and one uncategorised note, plus three categories, one of them
 * with no items. FakeTypes gives a type name only to .txt paths, so status lines with and without
 * a type part can be compared.
 */
#include "app/item_list.h"

#include <gtest/gtest.h>

#include "app/add_file.h"
#include "core/ports/file_type_names.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "support/item_list_world.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

struct FakeTypes final : FileTypeNames {
    // .txt paths get "Plain text document"; every other path gets an empty name.
    std::string typeName(const std::string& path) const override {
        return path.ends_with(".txt") ? "Plain text document" : "";
    }
};

class ItemListTest : public ::testing::Test, protected test::ItemListWorld {
protected:
    void SetUp() override {
        test::writeEmptyVault(path);
        vault.path = path;
    }
    void fill() {
        // Tax.txt at revisions 0 and 1 (2048 bytes each), beach.jpg of 500 bytes in Photos, and
        // notes.txt of 10 bytes with category and label both NONE; the category "Empty" holds no
        // item.
        test::insertItems(path, {{"/docs/Tax.txt", 0, "x", 2048, "Work", "TAX return 2025", "urgent"},
                                 {"/docs/Tax.txt", 1, "x", 2048, "Work", "TAX return 2026", "NONE"},
                                 {"/pics/beach.jpg", 0, "x", 500, "Photos", "holiday", "NONE"},
                                 {"/pics/notes.txt", 0, "x", 10, "NONE", "", "NONE"}});
        test::insertCategories(path, {"Photos", "Work", "Empty"});
    }
    std::vector<std::string> shownKeys() const { return test::rowKeys(list.rows()); }
};

TEST_F(ItemListTest, EmptyVaultShowsNothing) {
    // An empty vault still loads: no rows, selection −1, only "all categories", and the bar
    // hidden.
    ASSERT_TRUE(list.loadVault(services));
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(list.total(), 0);
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_EQ(list.categories(), (std::vector<std::string>{"all categories"}));
    EXPECT_FALSE(progress.barVisible);
}

TEST_F(ItemListTest, FullLoadFillsRowsAndCacheInSortOrder) {
    fill();
    // "Filter:doc" in filter.ini is read into the filters list on load.
    dir.write("filter.ini", "Filter:doc\n");
    ASSERT_TRUE(list.loadVault(services));
    // Names ascend and revisions descend within a name, so Tax.txt|1 comes before Tax.txt|0; 2048
    // bytes show as 2KB.
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/docs/Tax.txt|1", "/docs/Tax.txt|0", "/pics/beach.jpg|0",
                                                     "/pics/notes.txt|0"}));
    const ItemRow& first = *list.rows()[0];
    EXPECT_EQ(first.fileName, "Tax.txt");
    EXPECT_EQ(first.description, "TAX return 2026");
    EXPECT_EQ(first.sizeText, "2KB");
    EXPECT_EQ(first.revisionText, "1");
    EXPECT_EQ(first.category, "Work");
    EXPECT_EQ(list.cache().size(), 4u);
    EXPECT_EQ(list.total(), 4);
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_EQ(list.categories(), (std::vector<std::string>{"all categories", "Empty", "Photos", "Work"}));
    EXPECT_EQ(filters, (std::vector<std::string>{"doc"}));
    EXPECT_EQ(progress.statuses.front(), "Removing Cached Data - Please wait...");
    EXPECT_EQ(progress.statuses[2], "Verifying Vault: v.ddb - Please wait...");
    EXPECT_EQ(progress.statuses.back(), "");
    // The verifying status is held with 100, as recorded by the progress double.
    EXPECT_EQ(progress.holds, (test::Holds{{"Verifying Vault: v.ddb - Please wait...", 100}}));
}

TEST_F(ItemListTest, AFileOver2GiBShowsItsRealSize) {
    // 3221225472 bytes is 3 × 1073741824, shown as 3072.0MB, a value beyond the 32-bit signed
    // range kept whole.
    test::insertItems(path, {{"/media/film.mkv", 0, "x", 3221225472}});
    ASSERT_TRUE(list.loadVault(services));
    ASSERT_EQ(list.rows().size(), 1u);
    EXPECT_EQ(list.rows()[0]->sizeText, "3072.0MB");
}

TEST_F(ItemListTest, FailedOpenLeavesAnEmptyListAndNoPath) {
    dir.write("v.ddb", "this is no database but a plain text file");
    // A plain text file in place of the vault makes loadVault return false, clear vault.path and
    // show one message.
    EXPECT_FALSE(list.loadVault(services));
    EXPECT_EQ(list.total(), 0);
    EXPECT_EQ(vault.path, "");
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"v.ddb is not a valid vault.     "}));
}

TEST_F(ItemListTest, CategoryViewComesFromTheCache) {
    fill();
    list.loadVault(services);
    // The category list is all categories, Empty, Photos, Work, so index 2 selects Photos.
    list.showCategory(services, 2);  // Photos
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/pics/beach.jpg|0"}));
    EXPECT_EQ(tips.back(), "This should be used to view items in your vault by its category.");
    list.showCategory(services, 0);
    EXPECT_EQ(list.rows().size(), 4u);
}

TEST_F(ItemListTest, EmptyCategoryIsOfferedForRemovalThenAllAreShown) {
    fill();
    list.loadVault(services);
    prompts.queue(Answer::Yes);
    // Answering Yes removes Empty from both the list and the categories table (3 rows to 2) and
    // shows every row again.
    list.showCategory(services, 1);  // Empty
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"No items left. Do you want to remove this category?    "}));
    EXPECT_EQ(list.categoryIndex(), 0);
    EXPECT_EQ(list.categories(), (std::vector<std::string>{"all categories", "Photos", "Work"}));
    EXPECT_EQ(list.rows().size(), 4u);
    EXPECT_EQ(test::queryText(path, "select count() from categories"), "2");
}

TEST_F(ItemListTest, FilterMatchesTheCacheIgnoringCase) {
    fill();
    list.loadVault(services);
    // "tax" matches "TAX return" in both revisions.
    ASSERT_TRUE(list.applyFilter(services, FilterMode::Descriptions, "tax"));
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/docs/Tax.txt|1", "/docs/Tax.txt|0"}));
    EXPECT_TRUE(list.filterOn());
    list.filterOff(services);
    EXPECT_FALSE(list.filterOn());
    EXPECT_EQ(list.rows().size(), 4u);
}

TEST_F(ItemListTest, TheCountShowsANarrowedViewBesideTheTotal) {
    fill();
    list.loadVault(services);
    EXPECT_EQ(list.countText(), "Total: 4");
    ASSERT_TRUE(list.applyFilter(services, FilterMode::Descriptions, "tax"));
    // A narrowed view shows "n of total"; the full view shows the total alone.
    EXPECT_EQ(list.countText(), "Total: 2 of 4");
    list.filterOff(services);
    EXPECT_EQ(list.countText(), "Total: 4");
    list.showCategory(services, 2);  // Photos
    EXPECT_EQ(list.countText(), "Total: 1 of 4");
    list.showCategory(services, 0);
    EXPECT_EQ(list.countText(), "Total: 4");
}

TEST_F(ItemListTest, FilterFallsBackToTheQueryWhenTheCacheFindsNothing) {
    fill();
    list.loadVault(services);
    // File names in the cache lack their folders; the query matches the whole path.
    ASSERT_TRUE(list.applyFilter(services, FilterMode::FileNames, "pics/"));
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/pics/beach.jpg|0", "/pics/notes.txt|0"}));
    EXPECT_EQ(list.rows()[0]->category, "");  // query rows are not cached records
}

// With no text queued, the search is cancelled and filterOn returns false; the queued "URGENT"
// then matches the label "urgent" regardless of case.
TEST_F(ItemListTest, FilterAsksForTheSearchFirst) {
    fill();
    list.loadVault(services);
    EXPECT_FALSE(list.filterOn(services));  // cancelled
    EXPECT_FALSE(list.filterOn());
    prompts.queueText(std::string("URGENT"), SearchField::Labels);
    ASSERT_TRUE(list.filterOn(services));
    EXPECT_EQ(list.filterMode(), FilterMode::Labels);
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/docs/Tax.txt|0"}));
    EXPECT_EQ(prompts.shown()[0].title, "Find Items - Select Filter");
    EXPECT_EQ(tips[0], "This should be used to view items in your vault by description or filename.");
}

TEST_F(ItemListTest, FilterWithoutMatchesIsRefused) {
    fill();
    list.loadVault(services);
    // A filter with no matches returns false, shows a message and leaves the mode at None.
    EXPECT_FALSE(list.applyFilter(services, FilterMode::Labels, "missing"));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"No items match your search criteria.     "}));
    EXPECT_FALSE(list.filterOn());
    EXPECT_EQ(list.filterMode(), FilterMode::None);
}

TEST_F(ItemListTest, SortTogglesFlipWhateverTheAnswer) {
    fill();
    list.loadVault(services);
    // No answer is queued, so each question goes unconfirmed and returns false; the direction
    // offered still flips each time, and sortTail stays at "name, revision DESC".
    EXPECT_FALSE(list.sortByColumn(services, 0));
    EXPECT_FALSE(list.sortByColumn(services, 0));
    EXPECT_FALSE(list.sortByColumn(services, 0));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Do you want to resort by file name descending?      ",
                                                         "Do you want to resort by file name ascending?      ",
                                                         "Do you want to resort by file name descending?      "}));
    EXPECT_EQ(list.sortTail(), "name, revision DESC");
}

TEST_F(ItemListTest, SortingClearsTheFilterAndReloadsInTheNewOrder) {
    fill();
    list.loadVault(services);
    list.applyFilter(services, FilterMode::Descriptions, "tax");
    prompts.queue(Answer::Yes);
    progress.holds.clear();
    // Column 3 sorts by size, descending first; notes.txt at 10 bytes comes last.
    ASSERT_TRUE(list.sortByColumn(services, 3));  // size, descending first
    EXPECT_EQ(progress.holds.at(0), (test::Hold{"Sorting regsize DESC", 100}));
    EXPECT_EQ(list.sortTail(), "regsize DESC");
    EXPECT_FALSE(list.filterOn());
    EXPECT_EQ(shownKeys().size(), 4u);
    EXPECT_EQ(list.rows().back()->rowKey, "/pics/notes.txt|0");
    EXPECT_TRUE(vault.connection);
}

TEST_F(ItemListTest, StatusLineOfTheSelectedItem) {
    fill();
    // "/" plus 125 characters plus "/a.b" is 130 characters, longer than the 120 the status line
    // keeps before "...".
    const std::string longName = "/" + std::string(125, 'd') + "/a.b";
    test::insertItems(path, {{longName, 0}, {"/pics/sea.jpg", 0, "x", 500, "Photos", "", "blue"}});
    list.loadVault(services);
    FakeTypes types;
    const auto statusOf = [&](const std::string& key) {
        for (size_t i = 0; i < list.rows().size(); ++i)
            if (list.rows()[i]->rowKey == key) list.setSelectedRow(static_cast<int>(i));
        return list.selectedItemStatus(vault.connection.get(), types);
    };
    // Parts are joined with "  -  " and end with two spaces; a category or label of NONE adds no
    // part, so notes.txt shows only its type.
    EXPECT_EQ(statusOf("/docs/Tax.txt|0"), "Work  -  urgent  -  Plain text document  ");
    // Without a type name nothing dangles after the last part.
    EXPECT_EQ(statusOf("/pics/beach.jpg|0"), "Photos  ");
    EXPECT_EQ(statusOf("/pics/sea.jpg|0"), "Photos  -  blue  ");
    EXPECT_EQ(statusOf("/pics/notes.txt|0"), "Plain text document  ");
    EXPECT_EQ(statusOf(longName + "|0"), longName.substr(0, 120) + "...");
}

TEST_F(ItemListTest, AddedItemsJoinTheCacheAndListedOnesTheRows) {
    fill();
    list.loadVault(services);
    list.showCategory(services, 2);  // Photos
    AddOutcome outcome;
    // Items are shown while Photos is in view. new.txt, with both flags false, joins only the
    // cache. new.png, with the first flag set, also joins the view. beach.jpg, with both set,
    // replaces its existing row (description sunset, 4096 bytes as 4KB), so the cache grows from 4
    // to 6.
    outcome.items = {{makeItemRow("/docs/new.txt", "", "2026-12-16 10-00-00", 1, 5, "Work", "NONE"), false, false},
                     {makeItemRow("/pics/new.png", "", "2026-12-16 10-00-00", 1, 5, "Photos", "NONE"), true, false},
                     {makeItemRow("/pics/beach.jpg", "sunset", "2026-12-17 08-00-00", 0, 4096, "Photos", "NONE"),
                      true, true}};
    list.applyAdded(services, outcome);
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/pics/beach.jpg|0", "/pics/new.png|1"}));
    EXPECT_EQ(list.rows()[0]->description, "sunset");
    EXPECT_EQ(list.rows()[0]->sizeText, "4KB");
    EXPECT_EQ(list.cache().size(), 6u);
}

TEST_F(ItemListTest, AddingWhileFilteredSwitchesTheFilterOff) {
    fill();
    list.loadVault(services);
    list.applyFilter(services, FilterMode::Descriptions, "holiday");
    AddOutcome outcome;
    // With filterSwitchedOff set, applying the outcome turns the filter off and shows all 5 rows.
    outcome.filterSwitchedOff = true;
    outcome.items = {{makeItemRow("/docs/new.txt", "", "2026-12-16 10-00-00", 1, 5, "NONE", "NONE"), true, false}};
    list.applyAdded(services, outcome);
    EXPECT_FALSE(list.filterOn());
    EXPECT_EQ(list.rows().size(), 5u);
}

TEST_F(ItemListTest, AnUpdatedRowChangesInCacheAndViewEvenWhenItsKeyMoves) {
    fill();
    list.loadVault(services);
    list.showCategory(services, 3);  // Work
    ASSERT_EQ(shownKeys(), (std::vector<std::string>{"/docs/Tax.txt|1", "/docs/Tax.txt|0"}));
    // The row is found by its old key; the callback may give it a new key, and the cached entry
    // changes with it.
    EXPECT_TRUE(list.updateRow(list.rows()[1]->rowKey, [](ItemRow& row) {
        row.rowKey = "/new/Tax.txt|0";
        row.description = "moved";
    }));
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/docs/Tax.txt|1", "/new/Tax.txt|0"}));
    EXPECT_EQ(list.rows()[1]->description, "moved");
    int cached = 0;
    for (const RowRef& row : list.cache()) {
        EXPECT_NE(row->rowKey, "/docs/Tax.txt|0");
        if (row->rowKey == "/new/Tax.txt|0") cached += row->description == "moved";
    }
    EXPECT_EQ(cached, 1);
    EXPECT_FALSE(list.updateRow("/nowhere|1", [](ItemRow& row) { row.label = "x"; }));
}

TEST_F(ItemListTest, ADroppedRowLeavesTheViewAndTheSelectionOnARemainingRow) {
    fill();
    list.loadVault(services);
    // Row 3 is notes.txt. Dropping Tax.txt|0 above it moves the selection to 2, where notes.txt
    // now is; dropping notes.txt itself selects the row above.
    list.setSelectedRow(3);
    list.dropRow("/docs/Tax.txt|0");
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{"/docs/Tax.txt|1", "/pics/beach.jpg|0", "/pics/notes.txt|0"}));
    EXPECT_EQ(list.selectedRow(), 2);
    list.dropRow("/pics/notes.txt|0");
    EXPECT_EQ(list.selectedRow(), 1);
    list.dropRow("/nowhere|1");
    EXPECT_EQ(list.rows().size(), 2u);
    list.dropRow("/docs/Tax.txt|1");
    list.dropRow("/pics/beach.jpg|0");
    EXPECT_EQ(list.selectedRow(), -1);
    // dropRow changes only the view; the cache keeps all four rows.
    EXPECT_EQ(list.cache().size(), 4u);
}

}  // namespace
}  // namespace arkelon
