// Writes gathered under SQLite must reach the file before anything could see it otherwise
// (another connection after a commit without sync, a rollback that reads its journal back),
// and what was read ahead must never outlive a change by another connection.
#include "core/store/write_gathering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// Long enough to span many gathered writes; each row a different byte.
std::vector<unsigned char> content(int row) { return std::vector<unsigned char>(300000, static_cast<unsigned char>(row)); }

bool insertRow(sqlite3* db, int row) {
    const std::vector<unsigned char> bytes = content(row);
    Statement insert(db, "insert into vault values (?,'txt',?,'',?,'d',1,'none','0','no','none',1,'x')");
    return insert.bind("/r" + std::to_string(row)).bind(static_cast<int64_t>(bytes.size())).bindBlob(bytes).execute();
}

std::vector<unsigned char> stored(sqlite3* db, int row) {
    Statement select(db, "select content from vault where name=?");
    select.bind("/r" + std::to_string(row));
    if (!select.nextRow(1)) return {};
    const auto blob = select.blob(0);
    return {blob.begin(), blob.end()};
}

class WriteGatheringTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        test::writeEmptyVault(dir.file("v.ddb"));
        ASSERT_TRUE(writer.open(dir.file("v.ddb")));
        ASSERT_TRUE(reader.open(dir.file("v.ddb")));
        executeIgnoringResult(writer.get(), GetParam());
    }
    test::TempDir dir;
    Connection writer;
    Connection reader;
};

TEST_P(WriteGatheringTest, ACommitIsWholeForAnotherConnectionAtOnce) {
    executeIgnoringResult(writer.get(), "BEGIN IMMEDIATE");
    for (int row = 0; row < 5; ++row) ASSERT_TRUE(insertRow(writer.get(), row));
    executeIgnoringResult(writer.get(), "COMMIT");
    for (int row = 0; row < 5; ++row) EXPECT_EQ(stored(reader.get(), row), content(row)) << row;
    EXPECT_EQ(queryInteger(reader.get(), "select count() from vault"), 5);
}

TEST_P(WriteGatheringTest, ARolledBackBatchLeavesTheVaultAsItWas) {
    ASSERT_TRUE(insertRow(writer.get(), 7));
    executeIgnoringResult(writer.get(), "BEGIN IMMEDIATE");
    for (int row = 0; row < 5; ++row) ASSERT_TRUE(insertRow(writer.get(), row));
    executeIgnoringResult(writer.get(), "delete from vault where name='/r7'");
    executeIgnoringResult(writer.get(), "ROLLBACK");
    EXPECT_EQ(queryInteger(reader.get(), "select count() from vault"), 1);
    EXPECT_EQ(stored(reader.get(), 7), content(7));
    Statement check(reader.get(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.nextRow(1));
    EXPECT_EQ(check.text(0), "ok");
}

TEST_P(WriteGatheringTest, AConnectionThatReadAheadSeesTheNextCommit) {
    for (const char* name : {"/a", "/b", "/c"})
        executeIgnoringResult(writer.get(), ("insert into vault values ('" + std::string(name) +
                                             "','txt',1,'old','x','d',1,'none','0','no','none',1,'x')").c_str());
    // A file longer than one read ahead, its small rows at the start.
    ASSERT_TRUE(insertRow(writer.get(), 9));
    const auto keyword = [&] {
        Statement select(reader.get(), "select keyword from vault where name='/b'");
        return select.nextRow(1) ? select.text(0) : std::string();
    };
    ASSERT_EQ(keyword(), "old");
    executeIgnoringResult(writer.get(), "update vault set keyword='new' where name='/b'");
    EXPECT_EQ(keyword(), "new");
}

INSTANTIATE_TEST_SUITE_P(Syncs, WriteGatheringTest,
                         ::testing::Values("PRAGMA synchronous=0", "PRAGMA synchronous=FULL"));

}  // namespace
}  // namespace arkelon
