#pragma once
// The scheduled task as one tagged line in the user's own crontab, edited through the crontab
// program; the cron daemon fires it.
#include <string>
#include <vector>

#include "core/ports/task_scheduler.h"

namespace arkelon {

// Ends our line; reaches the shell as a comment.
inline constexpr std::string_view kCronTag = "# Arkelon Synchronize";

// Names the crontab program in place of the one on PATH, for tests that keep a spool of their own.
inline constexpr const char* kCrontabVariable = "ARKELON_CRONTAB";

// One word of a crontab command: single-quoted for the shell. Empty when it holds a character
// no crontab line can carry as it is ('%' and control characters).
std::string cronWord(std::string_view text);

// Our line for `trigger`, with its newline; empty when a path cannot be written into it.
std::string cronLine(const std::string& program, const std::string& taskFile, const TaskTrigger& trigger);

// `table` without the tagged lines of `run`'s installation, commented ones included: those
// that start its program or name its task file (as lines written when the program was taken to
// live beside the settings do). Every other line is kept byte for byte.
std::string withoutLinesOf(const std::string& table, const ScheduledRun& run);

// True when `table` holds a tagged line, not commented out, that starts `run.program` with
// `run.taskFile`.
bool holdsActiveLine(const std::string& table, const ScheduledRun& run);

class CrontabScheduler final : public TaskScheduler {
public:
    // `crontab` is the program and leading arguments; `procRoot` is where processes are listed.
    explicit CrontabScheduler(std::vector<std::string> crontab = defaultCrontab(), std::string procRoot = "/proc/");

    bool running() override;
    bool isScheduled(const ScheduledRun& run) override;
    SchedulerResult schedule(const ScheduledRun& run, const TaskTrigger& trigger) override;
    SchedulerResult remove(const ScheduledRun& run) override;

    // "crontab", or what kCrontabVariable names.
    static std::vector<std::string> defaultCrontab();

private:
    struct Table {
        bool read = false;
        bool started = true;
        std::string text;
        std::string problem;
    };
    Table readTable() const;
    SchedulerResult writeTable(const std::string& text) const;

    std::vector<std::string> crontab_;
    std::string procRoot_;
};

}  // namespace arkelon
