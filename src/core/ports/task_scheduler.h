#pragma once
// The system service that starts the scheduled synchronize: one task, named by the program,
// running the program with the full path of its task file.
#include <string>

namespace arkelon {

enum class TaskFrequency { Daily = 0, Weekly = 1, Monthly = 2 };

struct TaskTrigger {
    int hour = 19;
    int minute = 0;
    TaskFrequency frequency = TaskFrequency::Daily;
    int weekday = 0;  // 0 Sunday to 6 Saturday, for weekly runs
};

struct SchedulerResult {
    bool done = false;
    bool serviceMissing = false;  // the scheduler itself could not be reached
    std::string problem;          // why not, in words for the user
};

class TaskScheduler {
public:
    virtual ~TaskScheduler() = default;
    // Whether the service that fires tasks is running; a task of a stopped one never runs.
    virtual bool running() = 0;
    // True when the task is there, active, and starts `program`.
    virtual bool isScheduled(const std::string& program) = 0;
    // Replaces any task of ours with one that runs `program` with `taskFile` at `trigger`.
    virtual SchedulerResult schedule(const std::string& program, const std::string& taskFile,
                                     const TaskTrigger& trigger) = 0;
    // Removes the task, inactive ones included; works whether or not the service runs.
    virtual SchedulerResult remove() = 0;
    // Removes only tasks that start `program`, inactive ones included: another installation's
    // task stays.
    virtual SchedulerResult removeStarting(const std::string& program) = 0;
};

}  // namespace arkelon
