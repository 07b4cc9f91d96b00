/*
 * Holds the Task Scheduler dialog's state, loaded by openSchedule with the current time. Each
 * choose method stores a control's choice in the task settings only when it is within that list's
 * range. Save hands the settings to the scheduler and reports the result, Remove deletes the task
 * and resets the settings, and Cancel writes the task file. Only a successful Save or Cancel sets
 * result_, which closes the dialog; now_ is kept so that Remove can restore the time.
 */
#include "app/schedule_synchronize.h"

#include <filesystem>

#include "app/remembered_folder.h"
#include "core/common/path_rules.h"
#include "core/ports/prompts.h"
#include "core/settings/program_folders.h"

namespace arkelon {

ScheduleSynchronize::ScheduleSynchronize(ScheduleServices services, const std::string& vaultPath, ClockTime now)
    : services_(std::move(services)),
      now_(now),
      state_(openSchedule(services_.folders, services_.scheduler, vaultPath, now.hour, now.minute)) {}

void ScheduleSynchronize::chooseHour(int entry) {
    // Entries 0 to 22 map to hours 1 to 23; for example, entry 18 gives hour 19. Other entries are
    // ignored.
    if (entry < 0 || entry > 22) return;
    state_.settings.trigger.hour = entry + 1;
    services_.tip("This should be used to specify hour.");
}

void ScheduleSynchronize::chooseMinute(int minute) {
    if (minute < 0 || minute > 59) return;
    state_.settings.trigger.minute = minute;
    services_.tip("This should be used to specify minutes.");
}

void ScheduleSynchronize::chooseFrequency(int entry) {
    if (entry < 0 || entry > 2) return;
    // The entry is cast straight to TaskFrequency, so the list's order has to match the enum's
    // order.
    state_.settings.trigger.frequency = static_cast<TaskFrequency>(entry);
}

void ScheduleSynchronize::chooseWeekday(int day) {
    if (day >= 0 && day <= 6) state_.settings.trigger.weekday = day;
}

void ScheduleSynchronize::open() {
    services_.tip("This should be used to specify your vault to synchronize.");
    RememberedFolder remembered(services_.folders);
    const auto chosen = remembered.openFile(services_.prompts, {"Select Vault", remembered.folder(), "Vault (*.ddb)|*.ddb||", {}});
    // Only plain vaults run unattended.
    if (chosen && !endsWithNoCase(*chosen, "ddbs")) state_.settings.vault = *chosen;
}

bool ScheduleSynchronize::writeTaskFile() {
    if (writeTaskSettings(taskFilePath(services_.folders), state_.settings)) return true;
    showError(services_.prompts, "Unable to save task detail.      ");
    return false;
}

void ScheduleSynchronize::save() {
    const ScheduleSave saved = saveSchedule(services_.folders, services_.scheduler, state_.settings);
    const std::string message = saveMessage(saved, state_.settings.trigger);
    // Any step short of Scheduled is shown as an error and result_ stays unset, so the dialog
    // stays open.
    if (saved.step != SaveStep::Scheduled) {
        showError(services_.prompts, message);
        return;
    }
    // Told before the success, so that the last word is not contradicted.
    if (!saved.serviceRunning) services_.prompts.message(Icon::Warning, kServiceStoppedText, kProgramTitle);
    showInformation(services_.prompts, message);
    result_ = ScheduleResult::Saved;
}

void ScheduleSynchronize::remove() {
    services_.tip("This should be used to delete your current synchronize task.");
    removeSchedule(services_.folders, services_.scheduler);
    state_.active = false;
    // With the vault cleared, saveEnabled and the time lists stay off until another vault is
    // opened.
    state_.settings.vault.clear();
    // The hour list has no entry for hour 0, so a current hour of 0 falls back to 19.
    state_.settings.trigger.hour = now_.hour >= 1 && now_.hour <= 23 ? now_.hour : 19;
    state_.settings.trigger.minute = now_.minute;
}

void ScheduleSynchronize::view() {
    const std::vector<std::string> reports = syncReportFiles(services_.folders);
    if (reports.empty()) {
        showInformation(services_.prompts, "No synchronize reports were found.     ");
        return;
    }
    services_.showReports(reports);
}

void ScheduleSynchronize::cancel() {
    // As the dialog leaves it: the next opening removes a task file that has no task.
    if (writeTaskFile()) result_ = ScheduleResult::Cancelled;
}

std::vector<std::string> syncReportFiles(const ProgramFolders& folders) {
    std::vector<std::string> found;
    std::error_code error;
    // A missing folder yields an empty list. An error while iterating ends the loop and keeps what
    // was found so far.
    for (std::filesystem::directory_iterator it(folders.data(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The name match is case-sensitive, and only regular files are listed.
        if (name.starts_with("Sync") && name.ends_with(".log") && it->is_regular_file(error))
            found.push_back(it->path().string());
    }
    return found;
}

}  // namespace arkelon
