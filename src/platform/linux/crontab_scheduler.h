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

// `table` without our lines, commented ones included; every other line kept byte for byte.
std::string withoutOurLines(const std::string& table);

// `table` without our lines that start `program`, commented ones included.
std::string withoutLinesStarting(const std::string& table, const std::string& program);

// True when `table` holds our line, not commented out, starting `program`.
bool holdsActiveLine(const std::string& table, const std::string& program);

class CrontabScheduler final : public TaskScheduler {
public:
    // `crontab` is the program and leading arguments; `procRoot` is where processes are listed.
    explicit CrontabScheduler(std::vector<std::string> crontab = defaultCrontab(), std::string procRoot = "/proc/");

    bool running() override;
    bool isScheduled(const std::string& program) override;
    SchedulerResult schedule(const std::string& program, const std::string& taskFile,
                             const TaskTrigger& trigger) override;
    SchedulerResult remove() override;
    SchedulerResult removeStarting(const std::string& program) override;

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
