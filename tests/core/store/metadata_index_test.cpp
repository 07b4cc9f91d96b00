/*
 * Checks the vault's metadata index. A writable open adds it once, without changing any table's
 * text or the header's schema format. A read-only open works without it. Every write, compaction
 * and copy keeps it in step with the table, and each metadata query plan reads it as a covering
 * index. The fixture seeds three rows, opens through openVaultFull with scripted progress and
 * hooks, and compares reads forced through the index with reads that avoid it.
 */
#include "core/store/metadata_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/store/item_key.h"
#include "core/store/item_queries.h"
#include "core/store/item_updates.h"
#include "core/store/metadata_queries.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "support/scripted_progress.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

class MetadataIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeEmptyVault(path);
        // Two revisions of one name plus a second name, so lookups and orderings have to tell rows
        // apart by revision as well as by name.
        test::insertItems(path, {{"/d/a.txt", 1, std::string(5000, 'a'), 5000, "Work", "tax return", "urgent"},
                                 {"/d/a.txt", 2, std::string(3000, 'b'), 3000, "Work", "tax return", "NONE"},
                                 {"/d/b.jpg", 1, std::string(7000, 'c'), 7000, "Photos", "holiday", "NONE"}});
    }
    bool open() {
        vault.path = path;
        // Only the ok flag is returned; vault keeps the connection for db() and closeVault.
        return openVaultFull(vault, progress, hooks).ok;
    }
    sqlite3* db() const { return vault.connection.get(); }
    // Reads through the path on its own connection and joins the CREATE text of every table, so a
    // test can show that adding the index left each table definition as it was.
    std::string tableTexts() const { return test::queryText(path, "select group_concat(sql, ';') from sqlite_master where type='table'"); }
    std::string fileBytes() const {
        // Sizes the string from file_size and reads the whole file into it, so a test can compare
        // the bytes before and after an open.
        std::string bytes(fs::file_size(path), '\0');
        FILE* in = std::fopen(path.c_str(), "rb");
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
        std::fclose(in);
        return bytes;
    }
    // Every metadata column of every row, once read through the index and once from the table:
    // an index SQLite failed to keep gives other rows.
    void expectIndexMatchesTable() {
        // Joins twelve columns per row with '|' and the rows with ';', so a single text value
        // stands for all the metadata in the chosen order; content is left out.
        const std::string columns =
            "group_concat(name||'|'||revision||'|'||shortname||'|'||date||'|'||regsize||'|'||size||'|'||keyword||'|'||"
            "category||'|'||label||'|'||checksum||'|'||type||'|'||scanned, ';')";
        const std::string index = std::string(kMetadataIndexName);
        const auto read = [&](const std::string& from) {
            // The inner select sorts by name and revision, so both reads list rows in the same
            // order whichever access path SQLite takes.
            Statement rows(db(), ("select " + columns + " from (select * from vault " + from + " order by name, revision)").c_str());
            // A statement that fails to prepare yields no row, so with the index missing the
            // indexed read gives 'no answer' and the comparison fails.
            return rows.nextRow(1) ? rows.text(0) : std::string("no answer");
        };
        // INDEXED BY forces the named index and NOT INDEXED forbids every index, so the two sides
        // reach the same rows by different paths.
        EXPECT_EQ(read("indexed by " + index), read("not indexed"));
        // integrity_check also compares each index with its table, and its single row reads 'ok'
        // only when nothing is wrong.
        Statement check(db(), "pragma integrity_check");
        ASSERT_TRUE(check.nextRow(1));
        EXPECT_EQ(check.text(0), "ok");
    }

    test::TempDir dir;
    // Declared after dir, so dir is already constructed when this initializer calls dir.file.
    std::string path = dir.file("v.ddb");
    test::ScriptedProgress progress;
    VaultHooks hooks;
    OpenVault vault;
};

TEST_F(MetadataIndexTest, FirstWritableOpenAddsItOnceAndLeavesTablesAndFormatAsTheyWere) {
    const std::string tables = tableTexts();
    ASSERT_TRUE(open());
    EXPECT_TRUE(hasMetadataIndex(db()));
    // Building the index must not leave the wait cursor on.
    EXPECT_FALSE(progress.waitCursor);
    expectIndexMatchesTable();
    closeVault(vault, hooks);
    EXPECT_EQ(tableTexts(), tables);
    const std::string withIndex = fileBytes();
    // The schema format is a four-byte big-endian value at header offset 44, so byte 47 holds its
    // low byte; creating the index must not raise it above the template's 1.
    EXPECT_EQ(withIndex[44 + 3], 1) << "schema format 1, as the template's";

    ASSERT_TRUE(open());
    closeVault(vault, hooks);
    // Byte-for-byte equality shows that the second open found the index and wrote nothing.
    EXPECT_EQ(fileBytes(), withIndex) << "a later open changes nothing";
}

TEST_F(MetadataIndexTest, ReadOnlyVaultOpensAndListsWithoutIt) {
    // Owner and group may only read, so the open cannot add the index and must still succeed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    const std::string before = fileBytes();
    ASSERT_TRUE(open());
    EXPECT_FALSE(hasMetadataIndex(db()));
    std::vector<std::string> listed;
    forEachListedItem(db(), kDefaultListOrder, [&](const ItemRecord& row) {
        listed.push_back(row.name + "|" + std::to_string(row.revision) + "|" + row.category);
    });
    // The default order puts revision 2 of /d/a.txt before revision 1, so revisions within a name
    // come newest first.
    EXPECT_EQ(listed, (std::vector<std::string>{"/d/a.txt|2|Work", "/d/a.txt|1|Work", "/d/b.jpg|1|Photos"}));
    ASSERT_TRUE(storedRevision(db(), "/d/a.txt", 1));
    EXPECT_EQ(storedRevision(db(), "/d/a.txt", 1)->category, "Work");
    closeVault(vault, hooks);
    // Listing and closing leave the read-only file untouched.
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(MetadataIndexTest, KeptByEveryChangeAndSurvivesCompactionAndCopies) {
    ASSERT_TRUE(open());
    // Rows written through a separate connection while this one is open must still show up in the
    // index.
    test::insertItems(path, {{"/d/c.pdf", 1, std::string(9000, 'd'), 9000, "Work", "invoice", "NONE"}});
    expectIndexMatchesTable();
    ASSERT_TRUE(updateItemField(db(), ItemField::Category, "Taxes", {"/d/a.txt", 1}, UpdateForm::Single));
    ASSERT_TRUE(updateItemField(db(), ItemField::Label, "done", {"/d/a.txt", 2}, UpdateForm::Single));
    // The move changes both name and short name; the later lookup by lowercase 'b.jpg' finds
    // /e/B.jpg.
    ASSERT_TRUE(moveItemLocation(db(), {"/d/b.jpg", 1}, "/e/B.jpg"));
    expectIndexMatchesTable();
    EXPECT_EQ(readItemCategory(db(), {"/d/a.txt", 1}), "Taxes");
    EXPECT_EQ(storedNamesWithShortName(db(), "b.jpg"), std::vector<std::string>{"/e/B.jpg"});
    ASSERT_TRUE(deleteItemRevision(db(), {"/d/c.pdf", 1}));
    expectIndexMatchesTable();

    // Compaction rewrites the file, so afterwards the index has to exist again and still agree
    // with the table.
    ASSERT_TRUE(compactVault(vault, progress));
    EXPECT_TRUE(hasMetadataIndex(db()));
    expectIndexMatchesTable();

    // The copy is checked in its own file, through sqlite_master, for an entry carrying the index
    // name.
    ASSERT_TRUE(writeVaultCopy(vault.connection, dir.file("copy.ddb")));
    EXPECT_EQ(test::queryText(dir.file("copy.ddb"), "select count() from sqlite_master where name='" +
                                                        std::string(kMetadataIndexName) + "'"),
              "1");
}

// Each query plan line that reads the vault table names an index that holds every column
// the query needs. A change to a text, an order or the index that sends SQLite back to the
// rows, and so through every item's content, fails here.
TEST_F(MetadataIndexTest, EveryContentFreeQueryReadsAnIndexAlone) {
    using namespace metadata_sql;
    // Fixed metadata statements; each one must be answered without reading table rows, and so
    // without touching content.
    std::vector<std::string> queries = {kCountItems,  kCountInCategory, kCountRevisions, kStatistics, kItemKeys,
                                        kItemDetails, kStoredNames,     kStoredNamesWithShortName,   kScanned,
                                        kChecksumAndCategory, kCategory, kLabel, kSizes, kLatestRevision, kChecksums,
                                        kLatestChecksum, kShortNameColumnCheck, kKeys, kRowKeys, kFindable};
    std::vector<std::string> orders = {std::string(kDefaultListOrder)};
    // Every list column in both directions, plus the default order, so each sort the listing
    // offers gets planned.
    for (const std::string_view column : kListOrderColumns)
        for (const char* direction : {" ASC", " DESC"}) orders.push_back(std::string(column) + direction);
    for (const std::string& order : orders) {
        queries.push_back(listedItems(order));
        queries.push_back(listedItemsInCategory(order));
        // Each filter column with both settings of the second argument.
        for (const FilterColumn column : {FilterColumn::Description, FilterColumn::FileName, FilterColumn::Label}) {
            queries.push_back(listedItemsLike(column, false, order));
            queries.push_back(listedItemsLike(column, true, order));
        }
    }
    for (const FilterColumn column : {FilterColumn::Description, FilterColumn::FileName, FilterColumn::Label})
        queries.push_back(countLike(column));

    ASSERT_TRUE(open());
    for (const std::string& sql : queries) {
        // EXPLAIN QUERY PLAN returns four columns: id, parent, an unused one, and the detail text
        // read at index 3.
        Statement plan(db(), ("explain query plan " + sql).c_str());
        int tableReads = 0;
        while (plan.nextRow(4)) {
            const std::string step = plan.text(3);
            // Only steps that begin with a read of the vault table count; temporary b-tree and
            // other steps are skipped.
            if (step.rfind("SCAN vault", 0) != 0 && step.rfind("SEARCH vault", 0) != 0) continue;
            ++tableReads;
            EXPECT_NE(step.find("USING COVERING INDEX"), std::string::npos) << sql << "\n" << step;
        }
        // Exactly one read per query: zero means no plan step reads vault, and two would mean a
        // second pass over it.
        EXPECT_EQ(tableReads, 1) << sql;
    }
}

}  // namespace
}  // namespace arkelon
