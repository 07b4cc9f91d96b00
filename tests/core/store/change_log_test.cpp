/*
 * Tests the vault change log. ChangeLog::write adds a row of computer, local time, vault path,
 * action and user to the vault's log table, but only while the limit lies in 500 to 10000. The
 * table may grow to one more row than the limit; the next write then empties it, compacts the file
 * and adds the new row. Rows in one second get successive seconds, failures stay silent, and a
 * full open and close record their actions through a hook. changeLogFor and readLogLimit fill in
 * names and the limit.
 */
#include "core/store/change_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/ports/system_info.h"
#include "core/settings/program_folders.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/shown.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// Sleeps into the first moments of the next wall-clock second, so that what follows at
// once shares one second and what follows another such wait does not.
void waitForFreshSecond() {
    using namespace std::chrono;
    // For example, at 12:00:03.4 this sleeps until 12:00:04.020; the 20 ms margin keeps the
    // wake-up inside the new second.
    std::this_thread::sleep_until(ceil<seconds>(system_clock::now()) + milliseconds(20));
}

// The precise clock, as SQLite reads it: time() may lag it by a tick and read a second early.
std::string localNow() {
    // Formatted like SQLite's datetime text, so plain string comparison orders the times
    // correctly.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

class ChangeLogTest : public ::testing::Test {
protected:
    // Each test starts with an empty vault open on its own connection and logging on at the
    // smallest allowed limit, 500.
    ChangeLogTest() {
        test::writeEmptyVault(path);
        vault.path = path;
        vault.connection.open(path);
        log.limit = 500;
        log.computer = "desk";
        log.user = "ann";
    }
    int64_t rows() const { return queryInteger(vault.connection.get(), "select count() from log"); }
    std::string actions() const {
        // ifnull turns the NULL that group_concat gives for an empty table into an empty string.
        return test::queryText(path, "select ifnull(group_concat(action, ','), '') from (select action from log order by date)");
    }
    // Old rows one second apart, far in the past.
    void fillLog(int count) const {
        // The recursive CTE counts 1 to count, and row i is dated 2000-01-01 plus i seconds, so
        // every filled row is distinct and older than any new row.
        Statement fill(vault.connection.get(),
                       "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                       "insert into log select 'old', datetime('2000-01-01', '+' || i || ' seconds'), 'v', 'old', 'u' from n");
        ASSERT_TRUE(fill.bind(count).execute());
    }

    test::TempDir dir;
    std::string path = dir.file("v.ddb");
    OpenVault vault;
    ChangeLog log;
};

TEST_F(ChangeLogTest, WritesOneRowWithNamesPathActionAndLocalTime) {
    const std::string before = localNow();
    log.write(vault, "Added: /home/ann/a.txt");
    const std::string after = localNow();
    Statement row(vault.connection.get(), "select computer, date, vault, action, user from log");
    ASSERT_TRUE(row.nextRow(5));
    EXPECT_EQ(row.text(0), "desk");
    // The stored time must fall between the local times read just before and just after the write.
    EXPECT_GE(row.text(1), before);
    EXPECT_LE(row.text(1), after);
    EXPECT_EQ(row.text(2), path);
    EXPECT_EQ(row.text(3), "Added: /home/ann/a.txt");
    EXPECT_EQ(row.text(4), "ann");
    EXPECT_FALSE(row.nextRow(5));
}

TEST_F(ChangeLogTest, EmptyActionIsStoredAsUnknown) {
    log.write(vault, "");
    EXPECT_EQ(actions(), "unknown");
}

TEST_F(ChangeLogTest, NothingIsWrittenWhileLoggingIsOff) {
    // Each value outside 500 to 10000 turns logging off, including zero and negatives, and a write
    // then adds no row.
    for (int limit : {0, -1, 499, 10001}) {
        log.limit = limit;
        EXPECT_FALSE(log.on()) << limit;
        log.write(vault, "Open");
        EXPECT_EQ(rows(), 0) << limit;
    }
    for (int limit : {500, 10000}) {
        log.limit = limit;
        EXPECT_TRUE(log.on()) << limit;
    }
}

TEST_F(ChangeLogTest, TableGrowsToLimitPlusOne) {
    // At limit 500, a table already holding 500 rows may take one more, giving 501.
    fillLog(500);
    log.write(vault, "Open");
    EXPECT_EQ(rows(), 501);
}

TEST_F(ChangeLogTest, EntryAfterLimitPassedEmptiesTableAndCompacts) {
    // With 501 rows the table has passed the limit, so the write clears every old row and keeps
    // only the new one.
    fillLog(501);
    log.write(vault, "Open");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(actions(), "Open");
    // The file was compacted: the pages the old rows held are gone.
    EXPECT_EQ(queryInteger(vault.connection.get(), "PRAGMA freelist_count", -1), 0);
}

// The date is the key in whole seconds: rows written within one second follow one another a
// second apart, in the order written and in the date form every reader knows, none lost.
TEST_F(ChangeLogTest, RowsWithinOneSecondAreAllKeptInOrder) {
    // Starting fresh in a second puts all four writes inside it; the dates must still come out as
    // the first date plus 0, 1, 2 and 3 seconds.
    waitForFreshSecond();
    log.write(vault, "Close");
    log.write(vault, "Open");
    log.write(vault, "Shared vault: s.ddb");
    log.write(vault, "Emailed: /x/s.ddb");
    EXPECT_EQ(actions(), "Close,Open,Shared vault: s.ddb,Emailed: /x/s.ddb");
    const std::string first = test::queryText(path, "select min(date) from log");
    EXPECT_EQ(test::queryText(path, "select group_concat(date, ',') from (select date from log order by date)"),
              first + "," + test::queryText(path, "select datetime('" + first + "', '+1 second')") + "," +
                  test::queryText(path, "select datetime('" + first + "', '+2 seconds')") + "," +
                  test::queryText(path, "select datetime('" + first + "', '+3 seconds')"));
}

TEST_F(ChangeLogTest, FailuresAreSilent) {
    // With the connection closed, neither writing nor erasing may throw.
    vault.connection.close();
    log.write(vault, "Open");
    eraseChangeLog(vault.connection);

    // A vault made with the older schema has no log table, and writing to it must not create one.
    test::writeOldSchemaVault(dir.file("nolog.ddb"));
    OpenVault noLogTable;
    noLogTable.path = dir.file("nolog.ddb");
    ASSERT_TRUE(noLogTable.connection.open(noLogTable.path));
    log.write(noLogTable, "Open");
    EXPECT_EQ(queryInteger(noLogTable.connection.get(), "select count() from sqlite_master where name='log'", -1), 0);
}

class FullOpenLogTest : public ChangeLogTest {
protected:
    FullOpenLogTest() {
        // The connection is closed so that openVaultFull opens the vault itself; the hook records
        // into the fixture's log.
        vault.connection.close();
        hooks.recordAction = recordingTo(log);
    }
    void openAndClose(bool acrossASecond) {
        waitForFreshSecond();
        ASSERT_TRUE(test::shown(prompts, openVaultFull(vault, progress, hooks)));
        // Without this second wait, Close falls in the same second as Open and must still be kept
        // after it.
        if (acrossASecond) waitForFreshSecond();
        closeVault(vault, hooks);
    }
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    VaultHooks hooks;
};

TEST_F(FullOpenLogTest, OpenAndCloseAreRecorded) {
    openAndClose(true);
    EXPECT_EQ(actions(), "Open,Close");
    EXPECT_EQ(test::queryText(path, "select group_concat(distinct vault) from log"), path);
}

TEST_F(FullOpenLogTest, CloseWithinTheSecondOfOpenIsKept) {
    openAndClose(false);
    EXPECT_EQ(actions(), "Open,Close");
}

TEST_F(FullOpenLogTest, HookFollowsTheLimitInForce) {
    // The limit is changed after the hook is built, yet nothing is logged, so the hook reads the
    // limit in force when it fires.
    log.limit = 0;
    openAndClose(false);
    EXPECT_EQ(actions(), "");
}

class FixedNames final : public SystemInfo {
public:
    FixedNames(std::string computer, std::string user) : computer_(std::move(computer)), user_(std::move(user)) {}
    std::optional<VersionRecord> version() const override { return std::nullopt; }
    std::string programPath() const override { return {}; }
    std::string temporaryPath() const override { return {}; }
    std::string computerName() const override { return computer_; }
    std::string userName() const override { return user_; }

private:
    std::string computer_;
    std::string user_;
};

TEST(ChangeLogNames, ReadFromTheSystemOrUnknown) {
    const ChangeLog named = changeLogFor(FixedNames("desk", "ann"));
    EXPECT_EQ(named.computer, "desk");
    EXPECT_EQ(named.user, "ann");
    EXPECT_EQ(named.limit, 0);
    // Empty names are recorded as "unknown"; a new ChangeLog has limit 0, so it starts off.
    const ChangeLog unnamed = changeLogFor(FixedNames("", ""));
    EXPECT_EQ(unnamed.computer, "unknown");
    EXPECT_EQ(unnamed.user, "unknown");
}

TEST(ChangeLogLimit, ReadFromArkelonIni) {
    test::TempDir dir;
    const ProgramFolders folders(dir.file("Arkelon"));
    ChangeLog log;
    log.limit = 2000;
    // A missing Arkelon.ini resets the limit from 2000 to 0 and is created with its default line.
    readLogLimit(log, folders);
    EXPECT_EQ(log.limit, 0);
    EXPECT_EQ(dir.read("Arkelon.ini"), "Change Logs:0");

    dir.write("Arkelon.ini", "Change Logs:750\n");
    readLogLimit(log, folders);
    EXPECT_EQ(log.limit, 750);
    EXPECT_TRUE(log.on());
}

}  // namespace
}  // namespace arkelon
