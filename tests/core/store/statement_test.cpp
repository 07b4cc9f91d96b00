#include "core/store/statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/store/connection.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeEmptyVault(dir.file("v.ddb"));
        ASSERT_TRUE(connection.open(dir.file("v.ddb")));
    }
    test::TempDir dir;
    Connection connection;
};

TEST_F(StatementTest, FailedPrepareSkipsTheOperationWithNeutralResults) {
    Statement bad(connection.get(), "select nothing from nowhere");
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.bind("x").bind(3).execute());
    EXPECT_FALSE(bad.nextRow(1));
    EXPECT_EQ(queryInteger(connection.get(), "select count() from missing", -1), -1);
    EXPECT_EQ(queryInteger(nullptr, "select 1", 7), 7);
}

TEST_F(StatementTest, RowsWithOtherColumnCountsAreNotUsed) {
    Statement query(connection.get(), "select 1, 2");
    EXPECT_FALSE(query.nextRow(1));
    Statement right(connection.get(), "select 1, 'two'");
    ASSERT_TRUE(right.nextRow(2));
    EXPECT_EQ(right.integer(0), 1);
    EXPECT_EQ(right.text(1), "two");
    EXPECT_FALSE(right.nextRow(2));
}

TEST_F(StatementTest, BindsByPositionIncludingEmptyBlobs) {
    Statement insert(connection.get(),
                     "insert into vault (name, content, shortname, revision) values (?, ?, ?, ?)");
    const unsigned char none[1] = {0};
    ASSERT_TRUE(insert.bind("/a/b.txt").bindBlob(std::span(none, 0)).bind("b.txt").bind(3).execute());
    Statement read(connection.get(), "select name, typeof(content), length(content), revision from vault");
    ASSERT_TRUE(read.nextRow(4));
    EXPECT_EQ(read.text(0), "/a/b.txt");
    EXPECT_EQ(read.text(1), "blob");
    EXPECT_EQ(read.integer(2), 0);
    EXPECT_EQ(read.integer(3), 3);
}

TEST_F(StatementTest, FailedBindSkipsTheStep) {
    Statement insert(connection.get(), "insert into categories values (?)");
    EXPECT_FALSE(insert.bind("a").bind("too many").execute());
    EXPECT_EQ(queryInteger(connection.get(), "select count() from categories"), 0);
}

}  // namespace
}  // namespace arkelon
