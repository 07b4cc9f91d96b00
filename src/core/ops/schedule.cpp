/*
 * Keeps task.ini and the system scheduler's task for the synchronize run in step. openSchedule
 * reads task.ini, asks the scheduler about the task, and removes whichever half stands alone.
 * saveSchedule writes task.ini before scheduling the task, and removeSchedule undoes both.
 * saveMessage turns a save's outcome into the user's text.
 */
#include "core/ops/schedule.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/common/absolute_path.h"
#include "core/settings/program_folders.h"

namespace arkelon {

namespace {

void deleteTaskFile(const std::string& path) {
    ::chmod(path.c_str(), 0600);
    ::unlink(path.c_str());
}

std::string runsText(const TaskTrigger& trigger) {
    switch (trigger.frequency) {
        case TaskFrequency::Weekly:
            // The modulo keeps any weekday value inside the seven names.
            return "The Synchronize task will run weekly, every " +
                   std::string(kWeekdayNames[static_cast<size_t>(trigger.weekday) % 7]) + ".     ";
        case TaskFrequency::Monthly: return "The Synchronize task will run monthly, on the 1st of the month.     ";
        case TaskFrequency::Daily: break;
    }
    return "The Synchronize task will run daily.     ";
}

}  // namespace

ScheduledRun scheduledRun(const ProgramFolders& folders) {
    // Not beside the settings: a system-wide install keeps them in the user's own folders.
    return {folders.shipped("Arkelon"), taskFilePath(folders)};
}

ScheduleState openSchedule(const ProgramFolders& folders, TaskScheduler& scheduler, const std::string& vault,
                           int nowHour, int nowMinute) {
    ScheduleState state;
    state.settings.vault = vault;
    const std::string taskFile = taskFilePath(folders);
    const auto read = readTaskSettings(taskFile);
    if (read) {
        state.settings = *read;
        state.active = true;
    }
    const bool scheduled = scheduler.isScheduled(scheduledRun(folders));
    // Only a task.ini that was read together with a scheduled task is kept as it is. In every
    // other case the task is removed, even when none was scheduled.
    if (scheduled && read) return state;
    // An orphan task, or a line commented out: neither may fire later behind the user's back.
    scheduler.remove(scheduledRun(folders));
    if (read) {
        deleteTaskFile(taskFile);
        state.active = false;
        // The vault the dialog was opened for, as when there was no task.ini at all.
        state.settings.vault = vault;
        // An hour outside 1..23, such as midnight's 0, becomes 19. The minute is taken as given.
        state.settings.trigger.hour = nowHour >= 1 && nowHour <= 23 ? nowHour : 19;
        state.settings.trigger.minute = nowMinute;
    }
    return state;
}

ScheduleSave saveSchedule(const ProgramFolders& folders, TaskScheduler& scheduler, TaskSettings settings) {
    settings.vault = absolutePath(settings.vault);
    const std::string taskFile = taskFilePath(folders);
    // task.ini is read line by line: a line break in the path would end it early.
    if (settings.vault.find_first_of("\r\n") != std::string::npos || !writeTaskSettings(taskFile, settings))
        return {SaveStep::TaskFileFailed, {}, false};
    const SchedulerResult made = scheduler.schedule(scheduledRun(folders), settings.trigger);
    if (!made.done) return {made.serviceMissing ? SaveStep::ServiceMissing : SaveStep::TaskFailed, made.problem, false};
    // After a successful schedule, serviceRunning comes from the scheduler, for the separate
    // stopped-service message.
    return {SaveStep::Scheduled, {}, scheduler.running()};
}

SchedulerResult removeSchedule(const ProgramFolders& folders, TaskScheduler& scheduler) {
    const SchedulerResult removed = scheduler.remove(scheduledRun(folders));
    // The file is deleted whatever the scheduler answered, and the caller gets the scheduler's
    // result.
    deleteTaskFile(taskFilePath(folders));
    return removed;
}

std::string saveMessage(const ScheduleSave& save, const TaskTrigger& trigger) {
    // Only scheduler failures carry the problem text, which goes on a line of its own.
    const std::string detail = save.problem.empty() ? "" : "\n" + save.problem;
    switch (save.step) {
        case SaveStep::TaskFileFailed: return "Unable to save task detail.      ";
        case SaveStep::ServiceMissing: return "Unable to start Task Scheduler.      " + detail;
        case SaveStep::TaskFailed: return "Unable to create Arkelon Synchronize task.      " + detail;
        case SaveStep::Scheduled: break;
    }
    return "Arkelon Synchronize task was scheduled successfully.      \n" + runsText(trigger);
}

}  // namespace arkelon
