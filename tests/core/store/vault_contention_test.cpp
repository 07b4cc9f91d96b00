// Programs sharing one vault file: locks held by another connection, writers at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/pack/packing.h"
#include "core/store/connection.h"
#include "core/store/item_insert.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/shown.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using namespace std::chrono_literals;

// Another program's connection holding the vault exclusively until it lets go.
struct LockHolder {
    // Opens its own connection and asks for an exclusive lock at once; held records whether BEGIN
    // EXCLUSIVE succeeded.
    explicit LockHolder(const std::string& path) {
        connection.open(path);
        Statement begin(connection.get(), "BEGIN EXCLUSIVE");
        held = begin.execute();
    }
    // COMMIT ends the transaction and frees the lock; its result is not checked.
    void release() { executeIgnoringResult(connection.get(), "COMMIT"); }
    Connection connection;
    bool held = false;
};

class VaultContentionTest : public ::testing::Test {
protected:
    // Members are built before the constructor body, so dir and path already exist when the vault
    // is written.
    VaultContentionTest() { test::writeEmptyVault(path); }
    bool open() {
        vault.path = path;
        // {} passes empty hooks, so no action is recorded.
        return test::shown(prompts, openVaultFull(vault, progress, {}));
    }

    test::TempDir dir;
    std::string path = dir.file("v.ddb");
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    OpenVault vault;
};

TEST_F(VaultContentionTest, ABriefLockIsWaitedFor) {
    LockHolder other(path);
    ASSERT_TRUE(other.held);
    // Releases the lock after 100ms on another thread while the main thread waits inside open; the
    // default busy wait must outlast that.
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        other.release();
    });
    const bool opened = open();
    // Joined before asserting, so the thread never outlives other.
    release.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(VaultContentionTest, ALockHeldPastTheTimeoutSaysTheVaultIsInUse) {
    LockHolder other(path);
    ASSERT_TRUE(other.held);
    // Set before the open and kept for the connection it then makes; the lock is not released
    // during the open, so the 50ms wait runs out.
    vault.connection.setBusyTimeout(50ms);
    EXPECT_FALSE(open());
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"v.ddb is in use by another program.     "}));
    // A failed open leaves no connection behind.
    EXPECT_FALSE(vault.connection);
}

TEST_F(VaultContentionTest, AWriteThatFindsTheVaultLockedSaysWhy) {
    Connection connection;
    connection.setBusyTimeout(50ms);
    ASSERT_TRUE(connection.open(path));
    dir.write("a.txt", "some text");
    // Packing happens before the lock is taken, so only the store runs into it.
    const auto packed = packFileSilently(dir.file("a.txt"), {});
    ASSERT_TRUE(packed);
    LockHolder other(path);
    ASSERT_TRUE(other.held);
    const StoreOutcome outcome =
        storeNextRevision(connection.get(), dir.file("a.txt"), "none", "", "none", *packed, SameAs::AnyRevision);
    EXPECT_EQ(outcome.result, StoreResult::Failed);
    EXPECT_EQ(outcome.reason, "v.ddb is in use by another program.     ");
    // After the failed store, the connection reports the vault as held elsewhere.
    EXPECT_TRUE(connection.heldElsewhere());
}

// Each process stores every file of the folder that is not stored yet; exits with its failures.
int addAll(const std::string& vaultPath, const std::vector<std::string>& files) {
    Connection connection;
    // 100 marks a failed open; it fits in the 8 bits of an exit status and cannot be confused with
    // at most 40 store failures.
    if (!connection.open(vaultPath)) return 100;
    int failures = 0;
    for (const std::string& file : files) {
        const auto packed = packFileSilently(file, {});
        const StoreOutcome outcome = packed ? storeNextRevision(connection.get(), file, "none", "", "none", *packed,
                                                                SameAs::AnyRevision)
                                            : StoreOutcome{};
        // Same counts as success, since the other writer may already have stored the file.
        if (outcome.result != StoreResult::Stored && outcome.result != StoreResult::Same) ++failures;
    }
    return failures;
}

TEST_F(VaultContentionTest, TwoWritersOfOneFolderStoreEachFileOnce) {
    std::vector<std::string> files;
    for (int k = 0; k < 40; ++k) {
        const std::string name = "f" + std::to_string(k) + ".txt";
        // Lengths run from 2000 to 2039, so no two files share content even where the letter
        // repeats after 26.
        dir.write(name, std::string(2000 + k, static_cast<char>('a' + k % 26)));
        files.push_back(dir.file(name));
    }
    std::vector<pid_t> writers;
    for (int k = 0; k < 2; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, so it runs no atexit handlers and flushes none of the
        // parent's buffered output; its exit status is the failure count.
        if (pid == 0) ::_exit(addAll(path, files));
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(test::queryText(path, "select count() from vault"), "40");
    // Forty rows, all at revision 1: each file was stored once, by one writer, and the other found
    // it the same.
    EXPECT_EQ(test::queryText(path, "select count() from vault where revision<>1"), "0");
}

TEST_F(VaultContentionTest, TheLastRevisionNumberIsNotPassed) {
    dir.write("a.txt", "some text");
    Connection connection;
    ASSERT_TRUE(connection.open(path));
    // Columns in table order; the revision is 9223372036854775807, the largest signed 64-bit
    // value, so one more would overflow.
    executeIgnoringResult(connection.get(),
                          ("insert into vault values ('" + dir.file("a.txt") +
                           "','txt',1,'none',x'41','',9223372036854775807,'none','1','no','none',1,'a.txt')")
                              .c_str());
    const auto packed = packFileSilently(dir.file("a.txt"), {});
    ASSERT_TRUE(packed);
    const StoreOutcome outcome =
        storeNextRevision(connection.get(), dir.file("a.txt"), "none", "", "none", *packed, SameAs::AnyRevision);
    // The store stops instead of wrapping, and the row count stays 1.
    EXPECT_EQ(outcome.result, StoreResult::NoRevisionLeft);
    EXPECT_EQ(test::queryText(path, "select count() from vault"), "1");
}

TEST_F(VaultContentionTest, AReplaceOfARevisionRemovedMeanwhileFails) {
    dir.write("a.txt", "new text");
    Connection connection;
    ASSERT_TRUE(connection.open(path));
    const auto packed = packFileSilently(dir.file("a.txt"), {});
    ASSERT_TRUE(packed);
    // Revision 1 of a.txt was never stored, so nothing can be replaced; the failure has to give a
    // reason and insert no row.
    const StoreOutcome outcome = replaceStoredRevision(connection.get(), dir.file("a.txt"), 1, "none", "", *packed);
    EXPECT_EQ(outcome.result, StoreResult::Failed);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(test::queryText(path, "select count() from vault"), "0");
}

}  // namespace
}  // namespace arkelon
