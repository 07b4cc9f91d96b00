#pragma once
// A TaskScheduler double: one task in memory, a daemon switched on or off, refusals on demand.
#include <string>

#include "core/ports/task_scheduler.h"

namespace arkelon::test {

class RecordingScheduler final : public TaskScheduler {
public:
    bool running() override { return daemon; }
    bool isScheduled(const std::string& asked) override { return scheduled && asked == program; }
    SchedulerResult schedule(const std::string& p, const std::string& file, const TaskTrigger& t) override {
        if (!refusal.done) return refusal;
        scheduled = true;
        program = p;
        taskFile = file;
        trigger = t;
        return {true, false, {}};
    }
    SchedulerResult remove() override {
        ++removals;
        scheduled = false;
        return {true, false, {}};
    }

    SchedulerResult removeStarting(const std::string& p) override {
        ++removals;
        if (p == program) scheduled = false;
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
