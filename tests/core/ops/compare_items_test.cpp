#include "core/ops/compare_items.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using namespace std::chrono_literals;

class CompareItemsLockTest : public ::testing::Test {
protected:
    CompareItemsLockTest() {
        test::writeEmptyVault(vault);
        dir.write("a.txt", "changed since it was stored");
        test::insertItems(vault, {{dir.file("a.txt"), 1, "old", 3}});
        holder.open(vault);
    }
    void lock() { ASSERT_TRUE(Statement(holder.get(), "BEGIN EXCLUSIVE").execute()); }
    void unlock() { executeIgnoringResult(holder.get(), "COMMIT"); }

    test::TempDir dir;
    std::string vault = dir.file("v.ddb");
    Connection holder;
    SyncLog log;
};

// Rows that cannot be read are no answer: the run fails instead of comparing nothing.
TEST_F(CompareItemsLockTest, AVaultLockedPastTheTimeoutFailsTheRun) {
    Connection connection;
    connection.setBusyTimeout(50ms);
    ASSERT_TRUE(connection.open(vault));
    lock();
    const SyncCounts counts = compareItems(connection, vault, {dir.file("a.txt")}, {}, {}, log);
    unlock();
    EXPECT_EQ(counts.failures, 1);
    EXPECT_EQ(counts.added, 0);
    EXPECT_EQ(log, (SyncLog{"Synchronize failed. Vault is in use by another program. " + vault}));
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "1");
}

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
    EXPECT_EQ(test::queryText(vault, "select max(revision) from vault"), "2");
}

}  // namespace
}  // namespace arkelon
