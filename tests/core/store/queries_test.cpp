/*
 * Checks size formatting, item counts, vault statistics, key listing for any file, and the row-key
 * and short-name helpers. Each test starts from a freshly written empty vault with rows inserted
 * by the fixture. db() opens the connection lazily, so rows inserted through the path before the
 * first query are visible.
 */
#include "core/store/vault_queries.h"

#include <gtest/gtest.h>

#include "core/common/size_text.h"
#include "core/store/connection.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

TEST(SizeText, UnitsAndRounding) {
    // Under 1024 shows bytes; under 1MB shows whole KB rounded to the nearest (1536 is 1.5KB and
    // shows 2KB, 1048575 rounds to 1024KB); from 1MB shows one decimal of MB with no larger unit
    // (3221225472 is 3072.0MB).
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0B"}, {1023, "1023B"}, {1024, "1KB"}, {1536, "2KB"}, {2048, "2KB"}, {1048575, "1024KB"}, {1048576, "1.0MB"},
        {1572864, "1.5MB"}, {1000000000, "953.7MB"}, {2147483648, "2048.0MB"}, {3221225472, "3072.0MB"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(sizeText(bytes), text) << bytes;
        // The integer and double overloads must agree on every case.
        EXPECT_EQ(sizeText(static_cast<double>(bytes)), text) << bytes;
    }
    EXPECT_EQ(sizeText(5.0 * 1024 * 1048576), "5120.0MB");
}

class QueriesTest : public ::testing::Test {
protected:
    void SetUp() override { test::writeEmptyVault(path); }
    sqlite3* db() {
        if (!connection) connection.open(path);
        return connection.get();
    }
    test::TempDir dir;
    std::string path = dir.file("v.ddb");
    Connection connection;
};

TEST_F(QueriesTest, CountsByCategoryFilterAndName) {
    test::insertItems(path, {{"/d/a.txt", 0, "x", 1, "Work", "tax return", "urgent"},
                             {"/d/a.txt", 1, "x", 1, "Work", "tax return", "NONE"},
                             {"/d/b.jpg", 0, "x", 1, "Photos", "holiday", "NONE"}});
    EXPECT_EQ(countItems(db()), 3);
    EXPECT_EQ(countItemsOfCategory(db(), "Work"), 2);
    // 'none' matches nothing because every row has a real category.
    EXPECT_EQ(countItemsOfCategory(db(), "none"), 0);
    // '%TAX%' matching 'tax return' shows that the description filter ignores ASCII case.
    EXPECT_EQ(countItemsLike(db(), FilterColumn::Description, "%TAX%"), 2);
    EXPECT_EQ(countItemsLike(db(), FilterColumn::FileName, "%.jpg"), 1);
    EXPECT_EQ(countItemsLike(db(), FilterColumn::Label, "urg%"), 1);
    EXPECT_EQ(countRevisions(db(), "/d/a.txt"), 2);
}

TEST_F(QueriesTest, EmptyVaultHasNoStatistics) { EXPECT_FALSE(vaultStatistics(db())); }

TEST_F(QueriesTest, StatisticsOfAStoredVaultShowNoPacking) {
    test::insertItems(path, {{"/a", 0, std::string(2048, 'a'), 2048}});
    const auto lines = vaultStatistics(db());
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0], "Total vault items: 1 file.");
    EXPECT_EQ((*lines)[1], "Combined vault items' size on disk: 2KB.");
    EXPECT_EQ((*lines)[2], "Combined vault items' size in your vault: 2KB.");
    // Equal stored and on-disk sizes give a ratio of 0.00%.
    EXPECT_EQ((*lines)[3], "Vault's packed ratio: 0.00%.");
}

TEST_F(QueriesTest, StatisticsOfAPackedVault) {
    test::insertItems(path, {{"/a", 0, std::string(1000, 'a'), 3000000}, {"/b", 0, std::string(500, 'b'), 1000000}});
    // On-disk sizes 3000000 + 1000000 = 4000000 bytes, about 3.81MB. Stored contents 1000 + 500 =
    // 1500 bytes, 1.46KB, shown as 1KB. Ratio 1 - 1500/4000000 = 99.96%.
    const auto lines = vaultStatistics(db());
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0], "Total vault items: 2 files.");
    EXPECT_EQ((*lines)[1], "Combined vault items' size on disk: 3.8MB.");
    EXPECT_EQ((*lines)[2], "Combined vault items' size in your vault: 1KB.");
    EXPECT_EQ((*lines)[3], "Vault's packed ratio: 99.96%.");
}

TEST_F(QueriesTest, ItemKeysOfAnotherFileAndOfNonVaults) {
    test::insertItems(path, {{"/z", 0}, {"/a|b", 2}});
    // Keys come back sorted by name, so '/a|b' precedes '/z' whatever the insertion order.
    EXPECT_EQ(listItemKeys(path), (std::vector<ItemKey>{{"/a|b", 2}, {"/z", 0}}));
    dir.write("text.ddb", "not a database at all, just text in a file");
    // A text file or a missing path gives an empty list, not a failure.
    EXPECT_TRUE(listItemKeys(dir.file("text.ddb")).empty());
    EXPECT_TRUE(listItemKeys(dir.file("missing.ddb")).empty());
}

TEST(ItemKey, RowKeySplitsAtTheLastBar) {
    // The revision follows the last bar, so a bar inside the name survives the round trip; text
    // without a bar does not parse.
    EXPECT_EQ(ItemKey({"/a|b", 2}).rowKey(), "/a|b|2");
    EXPECT_EQ(parseRowKey("/a|b|2"), (ItemKey{"/a|b", 2}));
    EXPECT_FALSE(parseRowKey("/a"));
    EXPECT_EQ(shortNameColumn("C:\\Docs\\Report.DOC"), "report.doc");
    // Only ASCII letters are lowercased: 'Ä' keeps its case while '.TXT' becomes '.txt'.
    EXPECT_EQ(shortNameColumn("/home/u/Ä.TXT"), "Ä.txt");
}

}  // namespace
}  // namespace arkelon
