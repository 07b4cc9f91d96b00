#pragma once
// A TaskScheduler double: one task in memory, a daemon switched on or off, refusals on demand.
#include <string>

#include "core/ports/task_scheduler.h"

namespace arkelon::test {

class RecordingScheduler final : public TaskScheduler {
public:
    bool running() override { return daemon; }
    bool isScheduled(const ScheduledRun& asked) override {
        return scheduled && asked.program == program && asked.taskFile == taskFile;
    }
    SchedulerResult schedule(const ScheduledRun& run, const TaskTrigger& t) override {
        if (!refusal.done) return refusal;
        scheduled = true;
        program = run.program;
        taskFile = run.taskFile;
        trigger = t;
        return {true, false, {}};
    }
    // Like the crontab: a task of this installation is one that starts its program or names its
    // task file.
    SchedulerResult remove(const ScheduledRun& run) override {
        ++removals;
        if (run.program == program || run.taskFile == taskFile) scheduled = false;
        return {true, false, {}};
    }

    bool daemon = true;
    bool scheduled = false;
    int removals = 0;
    SchedulerResult refusal{true, false, {}};
    std::string program;
    std::string taskFile;
    TaskTrigger trigger;
};

}  // namespace arkelon::test
