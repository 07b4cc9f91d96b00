#pragma once
// The scheduled synchronize as the dialog and the command-line tool drive it: task.ini and
// the one task of the system's scheduler kept in step.
#include <string>

#include "core/ops/task_settings.h"
#include "core/ports/task_scheduler.h"

namespace arkelon {

class ProgramFolders;

// What this installation's task runs: the window's program, beside the running executable
// wherever the settings live, with this installation's task.ini.
ScheduledRun scheduledRun(const ProgramFolders& folders);

struct ScheduleState {
    TaskSettings settings;
    bool active = false;
};

// What the dialog shows when it opens, after repairing a half-made schedule: a task without
// task.ini is removed, and so is task.ini without an active task (reset to `vault` and `now`).
ScheduleState openSchedule(const ProgramFolders& folders, TaskScheduler& scheduler, const std::string& vault,
                           int nowHour, int nowMinute);

enum class SaveStep { TaskFileFailed, ServiceMissing, TaskFailed, Scheduled };

struct ScheduleSave {
    SaveStep step = SaveStep::TaskFileFailed;
    std::string problem;          // the scheduler's own words, when it failed
    bool serviceRunning = false;  // once scheduled: whether anything will fire it
};

// Writes task.ini (the vault made absolute) and schedules the task.
ScheduleSave saveSchedule(const ProgramFolders& folders, TaskScheduler& scheduler, TaskSettings settings);

// Removes the task whether or not the scheduler runs, then task.ini.
SchedulerResult removeSchedule(const ProgramFolders& folders, TaskScheduler& scheduler);

// The user's message for each outcome of a save. A stopped service is told first, in a box
// of its own.
std::string saveMessage(const ScheduleSave& save, const TaskTrigger& trigger);
inline constexpr std::string_view kServiceStoppedText =
    "The Synchronize task will not run until cron is started.     ";

inline constexpr std::string_view kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

}  // namespace arkelon
