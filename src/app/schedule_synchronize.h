#pragma once
// The rules of the Task Scheduler dialog: what it shows when it opens, which controls are
// enabled, and what each button does. The dialog itself only renders this and forwards clicks.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ops/schedule.h"

namespace arkelon {

class Prompts;
class ProgramFolders;

enum class ScheduleResult { Cancelled, Saved };

struct ScheduleServices {
    const ProgramFolders& folders;
    Prompts& prompts;
    TaskScheduler& scheduler;
    std::function<void(std::string_view sentence)> tip;
    // The Synchronize Reports list over these report files.
    std::function<void(const std::vector<std::string>& reports)> showReports;
};

// The local time the dialog falls back to once no task is active.
struct ClockTime {
    int hour = 0;
    int minute = 0;
};

class ScheduleSynchronize {
public:
    // `vaultPath` is the open vault, empty for a secure one.
    ScheduleSynchronize(ScheduleServices services, const std::string& vaultPath, ClockTime now);

    const TaskSettings& settings() const { return state_.settings; }
    bool active() const { return state_.active; }

    // The hour list holds 01 to 23: its entry is hour - 1.
    int hourEntry() const { return state_.settings.trigger.hour - 1; }
    bool removeEnabled() const { return state_.active; }
    bool openEnabled() const { return !state_.active; }
    bool saveEnabled() const { return !state_.active && !state_.settings.vault.empty(); }
    // Hour, minute and frequency lists.
    bool timeEnabled() const { return saveEnabled(); }
    bool weekdayShown() const { return state_.settings.trigger.frequency == TaskFrequency::Weekly; }
    bool weekdayEnabled() const { return weekdayShown() && timeEnabled(); }

    void chooseHour(int entry);
    void chooseMinute(int minute);
    void chooseFrequency(int entry);
    void chooseWeekday(int day);

    void open();
    void save();
    void remove();
    void view();
    void cancel();

    // Set once the dialog is to close.
    std::optional<ScheduleResult> result() const { return result_; }

private:
    bool writeTaskFile();

    ScheduleServices services_;
    ClockTime now_;
    ScheduleState state_;
    std::optional<ScheduleResult> result_;
};

// The Sync log files of the program folder, full paths in the folder's order.
std::vector<std::string> syncReportFiles(const ProgramFolders& folders);

}  // namespace arkelon
