/*
 * Pins the Statement wrapper's behaviour on success and failure. A failed prepare or bind makes
 * later calls return false or neutral values instead of stepping. nextRow accepts a row only when
 * its column count matches, and binds fill parameters in call order. KeptStatements keeps prepared
 * statements on the connection only while it lives, and hands each out reset and unbound.
 */
#include "core/store/statement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/store/connection.h"
#include "core/store/kept_statements.h"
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
    // Chained binds on a failed statement still return it, so execute is reached and reports
    // false.
    EXPECT_FALSE(bad.bind("x").bind(3).execute());
    EXPECT_FALSE(bad.nextRow(1));
    // queryInteger returns its third argument when the query cannot run, including on a null
    // connection.
    EXPECT_EQ(queryInteger(connection.get(), "select count() from missing", -1), -1);
    EXPECT_EQ(queryInteger(nullptr, "select 1", 7), 7);
}

TEST_F(StatementTest, RowsWithOtherColumnCountsAreNotUsed) {
    Statement query(connection.get(), "select 1, 2");
    // A two-column row requested as one column is refused, not truncated.
    EXPECT_FALSE(query.nextRow(1));
    Statement right(connection.get(), "select 1, 'two'");
    ASSERT_TRUE(right.nextRow(2));
    EXPECT_EQ(right.integer(0), 1);
    EXPECT_EQ(right.text(1), "two");
    // After the only row, nextRow reports false.
    EXPECT_FALSE(right.nextRow(2));
}

TEST_F(StatementTest, BindsByPositionIncludingEmptyBlobs) {
    Statement insert(connection.get(),
                     "insert into vault (name, content, shortname, revision) values (?, ?, ?, ?)");
    const unsigned char none[1] = {0};
    // A zero-length span over a one-byte array still has a non-null pointer, and the read shows an
    // empty blob was stored, not NULL.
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
    // categories takes one value, so the second bind fails and the insert never steps; the count
    // stays 0.
    EXPECT_FALSE(insert.bind("a").bind("too many").execute());
    EXPECT_EQ(queryInteger(connection.get(), "select count() from categories"), 0);
}

// Kept statements come back reset and unbound, one use at a time, and none is left on the
// connection once they are no longer kept.
TEST_F(StatementTest, KeptStatementsServeOneUseAtATimeAndLeaveNothingBehind) {
    sqlite3* db = connection.get();
    const char* const count = "select count() from categories where category like ?";
    {
        const KeptStatements kept(db);
        for (const char* category : {"Letters", "Lists", "Taxes"}) {
            Statement insert(db, "insert into categories values (?)");
            ASSERT_TRUE(insert.bind(category).execute());
        }
        for (const auto& [pattern, expected] : {std::pair{"L%", 2}, std::pair{"T%", 1}, std::pair{"%", 3}}) {
            Statement outer(db, count);
            ASSERT_TRUE(outer.bind(pattern).nextRow(1));
            // The same text while the first is still open: another statement, not the same one.
            Statement inner(db, count);
            ASSERT_TRUE(inner.bind("%").nextRow(1));
            // outer still holds its own result after inner ran, so the two are separate
            // statements.
            EXPECT_EQ(outer.integer(0), expected);
            EXPECT_EQ(inner.integer(0), 3);
        }
        // Without a bind the parameter is NULL, and LIKE NULL matches no row, so 0 shows that the
        // earlier binding was cleared.
        Statement unbound(db, count);
        ASSERT_TRUE(unbound.nextRow(1));
        EXPECT_EQ(unbound.integer(0), 0) << "a kept statement came back with its old binding";
        // While kept, finished statements stay prepared on the connection.
        EXPECT_NE(sqlite3_next_stmt(db, nullptr), nullptr);
        Statement failing(db, "select * from nowhere");
        EXPECT_FALSE(failing.ok());
        // errorText gives SQLite's own message for the failed prepare.
        EXPECT_EQ(failing.errorText(), "no such table: nowhere");
    }
    // Once kept goes out of scope, no prepared statement remains on the connection.
    EXPECT_EQ(sqlite3_next_stmt(db, nullptr), nullptr);
}

}  // namespace
}  // namespace arkelon
