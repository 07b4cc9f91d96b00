/*
 * Tests the item listing queries on a vault holding four rows: two revisions of one document and
 * two pictures. listedItemsLike matches a LIKE pattern against the chosen column, optionally
 * within one category, and orders the rows by the SQL ordering text passed in.
 * listedItemsOfCategory lists one category's rows. forEachListedItem visits every row in the given
 * order.
 */
#include "core/store/item_queries.h"

#include <gtest/gtest.h>

#include "support/opened_vault.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using Names = std::vector<std::string>;

// Reduces each record to "name#revision", so expected lists can be compared directly.
Names namesOf(const std::vector<ItemRecord>& records) {
    Names names;
    for (const ItemRecord& record : records) names.push_back(record.name + "#" + std::to_string(record.revision));
    return names;
}

class ItemQueriesTest : public ::testing::Test {
protected:
    ItemQueriesTest() {
        // The keyword column is what listing returns as the description, as the checks below show.
        test::insertItems(
            vault.path,
            {{.name = "/docs/tax.pdf", .revision = 1, .category = "Work", .keyword = "tax 2025", .label = "Red"},
             {.name = "/docs/tax.pdf", .revision = 2, .category = "Work", .keyword = "tax 2026", .label = "NONE"},
             {.name = "/pics/red.png", .revision = 1, .category = "Photos", .keyword = "sunset", .label = "Red"},
             {.name = "/pics/tax.png", .revision = 1, .category = "Photos", .keyword = "receipt", .label = "NONE"}});
    }
    test::OpenedVault vault;
};

TEST_F(ItemQueriesTest, LikeSearchesTheChosenColumnWithinTheShownCategory) {
    struct Case {
        FilterColumn column;
        const char* pattern;
        std::optional<std::string> category;
        Names expected;
    };
    // "%tax%" on Description matches "tax 2025" and "tax 2026" but not "receipt"; "%red%" matches
    // the label "Red" because SQLite's LIKE ignores ASCII case, and a category narrows the rows
    // further.
    const Case cases[] = {
        {FilterColumn::Description, "%tax%", std::nullopt, {"/docs/tax.pdf#2", "/docs/tax.pdf#1"}},
        {FilterColumn::FileName, "%tax%", std::nullopt, {"/docs/tax.pdf#2", "/docs/tax.pdf#1", "/pics/tax.png#1"}},
        {FilterColumn::FileName, "%tax%", "Photos", {"/pics/tax.png#1"}},
        {FilterColumn::Label, "%red%", std::nullopt, {"/docs/tax.pdf#1", "/pics/red.png#1"}},
        {FilterColumn::Label, "%red%", "Work", {"/docs/tax.pdf#1"}},
        {FilterColumn::Description, "%missing%", std::nullopt, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(listedItemsLike(vault.db(), c.column, c.pattern, c.category, "name, revision DESC")),
                  c.expected)
            << c.pattern << " in " << c.category.value_or("all categories");
}

TEST_F(ItemQueriesTest, ListedRowsCarryTheirTextsInTheGivenOrder) {
    // Rows listed by category carry their descriptions but an empty category field.
    const std::vector<ItemRecord> photos = listedItemsOfCategory(vault.db(), "Photos", "name DESC");
    EXPECT_EQ(namesOf(photos), (Names{"/pics/tax.png#1", "/pics/red.png#1"}));
    EXPECT_EQ(photos.back().description, "sunset");
    EXPECT_EQ(photos.back().category, "");

    Names every;
    // Whole-vault visiting fills in both category and label, in the order "revision DESC, name".
    forEachListedItem(vault.db(), "revision DESC, name", [&](const ItemRecord& record) {
        every.push_back(record.name + "#" + std::to_string(record.revision) + " " + record.category + " " +
                        record.label);
    });
    EXPECT_EQ(every, (Names{"/docs/tax.pdf#2 Work NONE", "/docs/tax.pdf#1 Work Red", "/pics/red.png#1 Photos Red",
                            "/pics/tax.png#1 Photos NONE"}));
}

}  // namespace
}  // namespace arkelon
