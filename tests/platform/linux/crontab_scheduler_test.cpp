// The schedule as a line in the user's crontab, through the real crontab program over a spool
// of the test's own.
#include "platform/linux/crontab_scheduler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/private_crontab.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Every line the program writes ends with this tag, after the output redirection.
const std::string kTag = "# Arkelon Synchronize";

TEST(CronLine, FieldsAndQuoting) {
    const struct {
        TaskTrigger trigger;
        std::string program;
        std::string line;
    } cases[] = {
        {{19, 0, TaskFrequency::Daily, 0}, "/opt/a/Arkelon", "0 19 * * * '/opt/a/Arkelon' '/opt/a/task.ini'"},
        {{7, 30, TaskFrequency::Weekly, 3}, "/opt/a/Arkelon", "30 7 * * 3 '/opt/a/Arkelon' '/opt/a/task.ini'"},
        {{23, 59, TaskFrequency::Monthly, 5}, "/opt/a/Arkelon", "59 23 1 * * '/opt/a/Arkelon' '/opt/a/task.ini'"},
        {{1, 5, TaskFrequency::Daily, 0}, "/it's $HOME `x` \\/Arkelon",
         "5 1 * * * '/it'\\''s $HOME `x` \\/Arkelon' '/opt/a/task.ini'"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(cronLine(each.program, "/opt/a/task.ini", each.trigger),
                  each.line + " >/dev/null 2>&1 " + kTag + "\n");
}

TEST(CronLine, RefusesWhatALineCannotCarry) {
    // cron treats % specially, and a line break or tab cannot sit inside a single line, so
    // cronLine returns an empty string when either path holds one.
    for (const std::string path : {"/a%b/Arkelon", "/a\nb/Arkelon", "/a\rb/Arkelon", "/a\tb/Arkelon"}) {
        EXPECT_EQ(cronLine(path, "/opt/task.ini", {}), "") << path;
        EXPECT_EQ(cronLine("/opt/Arkelon", path, {}), "") << path;
    }
}

TEST(CronTable, OurLinesGoOthersStayByteForByte) {
    const ScheduledRun run{"/p/Arkelon", "/p/task.ini"};
    const std::string others = "MAILTO=me\r\n# my own notes\n\n5 4 * * * backup   --all \n";
    const std::string ours = "0 19 * * * '/p/Arkelon' '/p/task.ini' >/dev/null 2>&1 " + kTag + "\n";
    const std::string commented = "#0 19 * * * '/p/Arkelon' '/p/task.ini' >/dev/null 2>&1 " + kTag + "  \n";
    // Foreign lines are kept byte for byte, CRLF, blank lines, spacing and a last line without a
    // newline included. Our commented-out line is removed along with the active one.
    EXPECT_EQ(withoutLinesOf(ours + others + commented + "1 2 3 4 5 last-without-newline", run),
              others + "1 2 3 4 5 last-without-newline");
    EXPECT_TRUE(holdsActiveLine(others + ours, run));
    // A commented-out line is removed but never counts as active.
    EXPECT_FALSE(holdsActiveLine(others + commented, run));
    EXPECT_FALSE(holdsActiveLine(others + ours, {"/elsewhere/Arkelon", "/elsewhere/task.ini"}));
    // The line of a program that is not where the line says never runs.
    EXPECT_FALSE(holdsActiveLine(others + ours, {"/usr/lib/arkelon/Arkelon", "/p/task.ini"}));
}

// Each installation owns the lines that start its program or name its task file: the second
// catches lines written when the program was taken to live beside its per-user settings.
TEST(CronTable, RemovingOneInstallationsLinesKeepsAnothers) {
    // This installation owns a line when it starts this program or names this task file. The
    // earlier line goes by its task file, and the commented line goes by its program.
    const ScheduledRun run{"/usr/lib/arkelon/Arkelon", "/home/u/.config/arkelon/task.ini"};
    const std::string others = "MAILTO=me\n5 4 * * * '/usr/lib/arkelon/Arkelon' by hand\n";
    const std::string ours = cronLine(run.program, run.taskFile, {});
    const std::string earlier = "0 19 * * * '/home/u/.config/arkelon/Arkelon' '/home/u/.config/arkelon/task.ini' "
                                ">/dev/null 2>&1 " + kTag + "\n";
    const std::string commented = "# " + cronLine(run.program, "/old/task.ini", {});
    const std::string another = "0 7 * * * '/q/Arkelon' '/q/task.ini' >/dev/null 2>&1 " + kTag + "\n";
    const std::string quoted = cronLine("/home/u/it's/Arkelon", "/home/u/it's/task.ini", {});
    // Named in a way that contains ours, or as its task file's folder: still another's.
    const std::string lookalike = cronLine("/usr/lib/arkelon/Arkelon2", "/usr/lib/arkelon/Arkelon", {});
    // The line written by hand stays although it names our program. The other installation's line,
    // the apostrophe path and the lookalike all stay.
    EXPECT_EQ(withoutLinesOf(ours + others + earlier + commented + another + quoted + lookalike, run),
              others + another + quoted + lookalike);
    // Matching compares the unquoted path, so a line whose path needed '\'' is still found when it
    // is the run's program.
    EXPECT_EQ(withoutLinesOf(quoted, {"/home/u/it's/Arkelon", "/x/task.ini"}), "");
}

// A temporary folder laid out like /proc stands in for the process table: a numbered entry whose
// comm reads cron or crond means the daemon runs. init and the non-numbered self entry do not
// count.
TEST(CronDaemon, FoundByProcessName) {
    test::TempDir proc;
    CrontabScheduler scheduler({"crontab"}, proc.path());
    fs::create_directories(proc.file("1"));
    proc.write("1/comm", "init\n");
    proc.write("self", "");
    EXPECT_FALSE(scheduler.running());
    // The second pass rewrites the same 77/comm, so each name is tested on its own.
    for (const std::string name : {"cron", "crond"}) {
        fs::create_directories(proc.file("77"));
        proc.write("77/comm", name + "\n");
        EXPECT_TRUE(scheduler.running()) << name;
    }
}

class PrivateCrontabTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!crontab.unusableBecause().empty()) GTEST_SKIP() << crontab.unusableBecause();
    }

    test::TempDir dir;
    test::PrivateCrontab crontab{dir};
    CrontabScheduler scheduler{{crontab.command()}};
    // The space in the folder checks that quoting survives a round trip through the real crontab
    // program.
    const std::string program = "/opt/my prog/Arkelon";
    const std::string taskFile = "/opt/my prog/task.ini";
    const ScheduledRun run{program, taskFile};
};

TEST_F(PrivateCrontabTest, ScheduleKeepsTheUsersOwnJobsAndReplacesOurs) {
    const std::string another = cronLine("/other/Arkelon", "/other/task.ini", {});
    ASSERT_TRUE(crontab.setTable("MAILTO=me\n# notes\n5 4 * * * backup\n" + another));
    ASSERT_TRUE(scheduler.schedule(run, {7, 30, TaskFrequency::Weekly, 3}).done);
    // Scheduling a second time replaces our line rather than adding one. It goes after the user's
    // lines, and only the 8:00 daily line is left.
    ASSERT_TRUE(scheduler.schedule(run, {8, 0, TaskFrequency::Daily, 0}).done);
    EXPECT_EQ(crontab.table(), "MAILTO=me\n# notes\n5 4 * * * backup\n" + another +
                                   "0 8 * * * '/opt/my prog/Arkelon' '/opt/my prog/task.ini' >/dev/null 2>&1 " + kTag +
                                   "\n");
    EXPECT_TRUE(scheduler.isScheduled(run));

    ASSERT_TRUE(scheduler.remove(run).done);
    EXPECT_EQ(crontab.table(), "MAILTO=me\n# notes\n5 4 * * * backup\n" + another);
    EXPECT_FALSE(scheduler.isScheduled(run));
}

TEST_F(PrivateCrontabTest, ACommentedOutLineIsNotScheduledAndIsRemoved) {
    // A line that is only commented out is not scheduled, yet remove still takes it and leaves an
    // empty table.
    ASSERT_TRUE(crontab.setTable("#" + cronLine(program, taskFile, {})));
    EXPECT_FALSE(scheduler.isScheduled(run));
    ASSERT_TRUE(scheduler.remove(run).done);
    EXPECT_EQ(crontab.table(), "");
}

TEST_F(PrivateCrontabTest, AnEmptyTableGetsOurLineAlone) {
    // A default trigger writes 19:00 daily.
    ASSERT_TRUE(scheduler.schedule(run, {}).done);
    EXPECT_EQ(crontab.table(),
              "0 19 * * * '/opt/my prog/Arkelon' '/opt/my prog/task.ini' >/dev/null 2>&1 " + kTag + "\n");
}

// Only "no crontab for" means empty: after any other failure writing would drop the user's jobs.
TEST(CrontabFailures, AnUnreadableTableIsNeverOverwritten) {
    test::TempDir dir;
    // The script saves whatever is piped to crontab - beside itself and fails every other call
    // with a message on stderr. The saved file existing would show that a write took place.
    dir.write("crontab", "#!/bin/sh\n[ \"$1\" = - ] && { cat > \"$0.written\"; exit 0; }\n"
                         "echo 'crontab: cannot read the table' >&2; exit 1\n");
    fs::permissions(dir.file("crontab"), fs::perms(0755));
    CrontabScheduler scheduler({dir.file("crontab")});
    const ScheduledRun run{"/p/Arkelon", "/p/task.ini"};
    const SchedulerResult made = scheduler.schedule(run, {});
    EXPECT_FALSE(made.done);
    // The stderr line, without its newline, becomes the problem text.
    EXPECT_EQ(made.problem, "crontab: cannot read the table");
    EXPECT_FALSE(scheduler.remove(run).done);
    EXPECT_FALSE(fs::exists(dir.file("crontab.written")));
}

TEST(CrontabFailures, AMissingCrontabProgramIsAMissingService) {
    CrontabScheduler scheduler({"/nonexistent/crontab"});
    const ScheduledRun run{"/p/Arkelon", "/p/task.ini"};
    const SchedulerResult made = scheduler.schedule(run, {});
    EXPECT_FALSE(made.done);
    // A crontab program that cannot be started sets serviceMissing, and the run then reads as not
    // scheduled.
    EXPECT_TRUE(made.serviceMissing);
    EXPECT_FALSE(scheduler.isScheduled(run));
}

}  // namespace
}  // namespace arkelon
