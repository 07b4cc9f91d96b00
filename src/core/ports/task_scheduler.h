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

// One installation's task: the program it starts and the task file it hands that program.
// Installations are told apart by these, so that one never touches another's task.
struct ScheduledRun {
    std::string program;
    std::string taskFile;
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
    // True when the task is there, active, and starts `run.program` with `run.taskFile`.
    virtual bool isScheduled(const ScheduledRun& run) = 0;
    // Replaces this installation's tasks with one that runs `run` at `trigger`.
    virtual SchedulerResult schedule(const ScheduledRun& run, const TaskTrigger& trigger) = 0;
    // Removes this installation's tasks, inactive ones included: those that start its program
    // or name its task file. Another installation's task stays. Works whether or not the
    // service runs.
    virtual SchedulerResult remove(const ScheduledRun& run) = 0;
};

}  // namespace arkelon
