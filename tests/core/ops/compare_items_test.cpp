/*
 * Tests compareItems, which checks files on disk against their stored content in the vault and
 * adds a revision when they differ. The lock fixture stores an outdated row for a.txt and keeps a
 * second connection that can hold an exclusive lock. The tests hold that lock longer, then
 * shorter, than the comparing connection waits. The content test stores a file through
 * readFileToStore and storeReadFile, rewrites it, and checks that the log line, the added count
 * and the latest regsize follow the new content, with empty content treated like any other.
 */
#include "core/ops/compare_items.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/ops/store_file.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using namespace std::chrono_literals;

class CompareItemsLockTest : public ::testing::Test {
protected:
    // The stored row differs from what a.txt now holds, so a comparison that can read the vault
    // must add a revision.
    CompareItemsLockTest() {
        test::writeEmptyVault(vault);
        dir.write("a.txt", "changed since it was stored");
        test::insertItems(vault, {{dir.file("a.txt"), 1, "old", 3}});
        holder.open(vault);
    }
    // BEGIN EXCLUSIVE on the holder connection keeps every other connection from reading until
    // unlock commits.
    void lock() { ASSERT_TRUE(Statement(holder.get(), "BEGIN EXCLUSIVE").execute()); }
    void unlock() { executeIgnoringResult(holder.get(), "COMMIT"); }

    test::TempDir dir;
    // vault is built from dir, so dir must stay declared before it.
    std::string vault = dir.file("v.ddb");
    Connection holder;
    SyncLog log;
};

// Rows that cannot be read are no answer: the run fails instead of comparing nothing.
TEST_F(CompareItemsLockTest, AVaultLockedPastTheTimeoutFailsTheRun) {
    // The 50 ms busy timeout runs out while the lock is still held, so reading the rows fails.
    Connection connection;
    connection.setBusyTimeout(50ms);
    ASSERT_TRUE(connection.open(vault));
    lock();
    const SyncCounts counts = compareItems(connection, vault, {dir.file("a.txt")}, {}, {}, log);
    unlock();
    EXPECT_EQ(counts.failures, 1);
    EXPECT_EQ(counts.added, 0);
    EXPECT_EQ(log, (SyncLog{"Synchronize failed. Vault is in use by another program. " + vault}));
    // The vault still has its single row: a failed run adds nothing.
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "1");
}

// No busy timeout is set here. The test relies on the connection's default waiting past the 100 ms
// the other thread holds the lock.
TEST_F(CompareItemsLockTest, ABriefLockIsWaitedFor) {
    Connection connection;
    ASSERT_TRUE(connection.open(vault));
    lock();
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        unlock();
    });
    const SyncCounts counts = compareItems(connection, vault, {dir.file("a.txt")}, {}, {}, log);
    release.join();
    EXPECT_EQ(counts.failures, 0);
    EXPECT_EQ(counts.added, 1);
    // A maximum revision of 2 means exactly one new revision on top of the stored revision 1.
    EXPECT_EQ(test::queryText(vault, "select max(revision) from vault"), "2");
}

// An empty file is compared like any other content: emptied since it was stored, it is stored
// again; empty then and now, it is up to date.
TEST(CompareItemsContent, AnEmptyFileIsContentLikeAnyOther) {
    // added is true exactly when the stored and current contents differ.
    const struct {
        std::string stored;
        std::string now;
        bool added;
    } cases[] = {
        {"", "", false},
        {"some words", "", true},
        {"", "some words", true},
        {"some words", "some words", false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string vault = dir.file("v.ddb");
        const std::string file = dir.file("f.txt");
        test::writeEmptyVault(vault);
        Connection connection;
        ASSERT_TRUE(connection.open(vault));
        dir.write("f.txt", c.stored);
        // EmptyFiles::Stored lets an empty file be stored, so the stored side can be empty too.
        auto read = readFileToStore(connection.get(), file, {}, nullptr, SameAs::AnyRevision, EmptyFiles::Stored);
        ASSERT_TRUE(std::holds_alternative<FileToStore>(read));
        const std::vector<std::string> filters;
        ASSERT_EQ(storeReadFile(connection.get(), std::get<FileToStore>(read), {"mine", "none", filters}).status,
                  StoreStatus::Stored);
        dir.write("f.txt", c.now);

        SyncLog log;
        const SyncCounts counts = compareItems(connection, vault, {file}, {}, {}, log);
        EXPECT_EQ(counts.failures, 0);
        EXPECT_EQ(counts.added, c.added ? 1 : 0) << "'" << c.stored << "' then '" << c.now << "'";
        EXPECT_EQ(log, (SyncLog{c.added ? "Added as Revision 2: " + file : "Up to date: " + file}));
        // Whether or not a revision was added, the latest row's regsize must equal the current
        // file's size.
        EXPECT_EQ(test::queryText(vault, "select regsize from vault where revision=(select max(revision) from vault)"),
                  std::to_string(c.now.size()));
    }
}

}  // namespace
}  // namespace arkelon
