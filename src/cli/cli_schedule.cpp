/*
 * Runs the schedule command, which saves, removes or shows a synchronize task kept as task
 * settings plus a crontab entry through CrontabScheduler. runSchedule requires exactly one of the
 * five mode options. triggerOf turns --daily, --weekly or --monthly and the operands into a
 * TaskTrigger through parseWeekday and parseTime. The vault must end in .ddb and exist before
 * saveSchedule runs. The step that saveSchedule returns decides whether an error is shown or the
 * saved message printed.
 */
#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/ops/schedule.h"
#include "platform/linux/crontab_scheduler.h"

namespace arkelon::cli {

namespace {

// "7" or "07:30": hour 1 to 23 as the window offers, minute 0 to 59.
bool parseTime(const std::string& text, TaskTrigger& trigger) {
    // Without a colon the whole text is the hour and the minute is "0". For example, "07:30" gives
    // 7 and 30; "7:5" gives 7 and 5; "24" and "0730" fail the hour. Both fields are assigned even
    // when one is invalid (-1).
    const size_t colon = text.find(':');
    const std::string hour = text.substr(0, colon);
    const std::string minute = colon == std::string::npos ? "0" : text.substr(colon + 1);
    // Allowing at most two ASCII digits keeps std::stoi from throwing or overflowing; an empty
    // part such as "7:" fails.
    const auto number = [](const std::string& digits, int low, int high) {
        if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        const int value = std::stoi(digits);
        return value >= low && value <= high ? value : -1;
    };
    trigger.hour = number(hour, 1, 23);
    trigger.minute = number(minute, 0, 59);
    if (trigger.hour >= 0 && trigger.minute >= 0) return true;
    tell("The time '" + text + "' is not HH or HH:MM with the hour 1 to 23 and the minute 0 to 59.");
    return false;
}

// Compares without letter case against each full name and its first three letters. The matching
// index in kWeekdayNames becomes trigger.weekday, and the first match wins.
bool parseWeekday(const std::string& text, TaskTrigger& trigger) {
    for (size_t day = 0; day < std::size(kWeekdayNames); ++day) {
        const std::string_view name = kWeekdayNames[day];
        if (asciiLower(text) == asciiLower(name) || asciiLower(text) == asciiLower(name.substr(0, 3))) {
            trigger.weekday = static_cast<int>(day);
            return true;
        }
    }
    tell("The day '" + text + "' is not a weekday from Sunday to Saturday.");
    return false;
}

// Weekly reads kWeekdayNames at trigger.weekday, so that value must be a valid index. Daily leaves
// the switch and gives "daily".
std::string frequencyText(const TaskTrigger& trigger) {
    switch (trigger.frequency) {
        case TaskFrequency::Weekly: return "weekly on " + std::string(kWeekdayNames[trigger.weekday]);
        case TaskFrequency::Monthly: return "monthly on the 1st";
        case TaskFrequency::Daily: break;
    }
    return "daily";
}

// With no task settings it still tells whether a crontab entry exists. The 8-byte buffer holds
// "HH:MM" and its terminator for two-digit values.
int show(const ProgramFolders& folders, TaskScheduler& scheduler) {
    const auto settings = readTaskSettings(taskFilePath(folders));
    const bool scheduled = scheduler.isScheduled(scheduledRun(folders));
    if (!settings) {
        std::puts(scheduled ? "A task is in the crontab but task.ini is missing." : "Nothing is scheduled.");
        return kExitOk;
    }
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", settings->trigger.hour, settings->trigger.minute);
    std::printf("Vault: %s\nRuns: %s at %s\nCrontab: %s\nCron daemon: %s\n", settings->vault.c_str(),
                frequencyText(settings->trigger).c_str(), time, scheduled ? "scheduled" : "not scheduled",
                scheduler.running() ? "running" : "not running");
    return kExitOk;
}

// The trigger the options ask for, with the operands that remain for the vault.
bool triggerOf(const CliOptions& options, TaskTrigger& trigger) {
    // With --weekly the operands are VAULT and the time, since the day is the option's value. With
    // --daily or --monthly only VAULT is an operand, and the time is the option's value.
    const size_t needed = options.weekly ? 2 : 1;
    if (options.operands.size() != needed) {
        tell(options.weekly ? "schedule --weekly needs VAULT DAY HH[:MM]" : "schedule needs VAULT and the time");
        return false;
    }
    if (options.weekly) {
        trigger.frequency = TaskFrequency::Weekly;
        return parseWeekday(*options.weekly, trigger) && parseTime(options.operands[1], trigger);
    }
    trigger.frequency = options.monthly ? TaskFrequency::Monthly : TaskFrequency::Daily;
    // runSchedule has already checked that exactly one mode option is set, so the one that is not
    // --daily here is --monthly.
    return parseTime(options.daily ? *options.daily : *options.monthly, trigger);
}

}  // namespace

// task.ini and the crontab line, as the window's schedule dialog keeps them.
int runSchedule(CliContext& context) {
    const CliOptions& options = context.options();
    // Optional presence and bools add up as 0 or 1 each; any other total is refused.
    const int modes = options.daily.has_value() + options.weekly.has_value() + options.monthly.has_value() +
                      options.remove + options.show;
    if (modes != 1) {
        tell("schedule needs exactly one of --daily, --weekly, --monthly, --remove and --show");
        return kExitUsage;
    }
    CrontabScheduler scheduler;
    if (options.show) return show(context.folders(), scheduler);
    if (options.remove) {
        const SchedulerResult removed = removeSchedule(context.folders(), scheduler);
        if (!removed.done) tell("Unable to remove the Arkelon Synchronize task: " + removed.problem);
        return removed.done ? kExitOk : kExitItemsFailed;
    }
    TaskSettings settings;
    // triggerOf has already told why, so only the exit code is returned.
    if (!triggerOf(options, settings.trigger)) return kExitUsage;
    settings.vault = options.operands.front();
    if (!endsWithNoCase(settings.vault, ".ddb")) {
        tell("Only a plain vault (.ddb) can be scheduled.");
        return kExitUsage;
    }
    if (!pathExists(settings.vault)) {
        tell(settings.vault + " does not exist.");
        return kExitItemsFailed;
    }
    const ScheduleSave saved = saveSchedule(context.folders(), scheduler, settings);
    // Any step short of Scheduled is shown as an error. A save that scheduled while the cron
    // daemon is stopped still exits ok, with a warning first.
    if (saved.step != SaveStep::Scheduled) {
        showError(context.prompts(), saveMessage(saved, settings.trigger));
        return kExitItemsFailed;
    }
    if (!saved.serviceRunning) tell(tidyMessage(kServiceStoppedText));
    std::puts(tidyMessage(saveMessage(saved, settings.trigger)).c_str());
    return kExitOk;
}

}  // namespace arkelon::cli
