/*
 * Reads and writes the task settings file: the vault path and the schedule, stored as five keyed
 * lines. readTaskSettings reads each number with a fallback and then clamps it into the range the
 * scheduler accepts. taskSettingsText produces the same five keys, and writeTaskSettings writes
 * that text out whole.
 */
#include "core/ops/task_settings.h"

#include <span>

#include "core/common/file_write_out.h"
#include "core/settings/key_file.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"

namespace arkelon {

namespace {

constexpr std::string_view kHourKey = "Hour:";
constexpr std::string_view kMinsKey = "Mins:";
constexpr std::string_view kRuntKey = "Runt:";
constexpr std::string_view kDaysKey = "Days:";

// Out-of-range values are replaced, not clamped to the nearest bound. Example: within(24, 1, 23,
// 19) gives 19, not 23.
int within(int value, int low, int high, int otherwise) { return value >= low && value <= high ? value : otherwise; }

}  // namespace

std::optional<TaskSettings> readTaskSettings(const std::string& path) {
    const auto file =
        KeyFile::read(path, {settings::kVaultKey, kHourKey, kMinsKey, kRuntKey, kDaysKey}, kWholeLines, 5);
    if (!file) return std::nullopt;
    TaskSettings settings;
    settings.vault = file->text(settings::kVaultKey);
    // A missing hour falls back to the trigger's own default before the range check.
    const int hour = file->number(kHourKey, settings.trigger.hour);
    const int minute = file->number(kMinsKey, 0);
    const int frequency = file->number(kRuntKey, 0);
    const int weekday = file->number(kDaysKey, 0);
    // Midnight has no entry in the hour list, and cron refuses anything past 23.
    settings.trigger.hour = within(hour, 1, 23, 19);
    settings.trigger.minute = within(minute, 0, 59, 0);
    // Frequency is range-checked before the cast, so only enumerator values 0 to 2 reach
    // TaskFrequency.
    settings.trigger.frequency = static_cast<TaskFrequency>(within(frequency, 0, 2, 0));
    settings.trigger.weekday = within(weekday, 0, 6, 0);
    return settings;
}

std::string taskSettingsText(const TaskSettings& settings) {
    const TaskTrigger& t = settings.trigger;
    return keyFileText({{settings::kVaultKey, settings.vault},
                        {kHourKey, std::to_string(t.hour)},
                        {kMinsKey, std::to_string(t.minute)},
                        {kRuntKey, std::to_string(static_cast<int>(t.frequency))},
                        {kDaysKey, std::to_string(t.weekday)}});
}

bool writeTaskSettings(const std::string& path, const TaskSettings& settings) {
    const std::string text = taskSettingsText(settings);
    // Success is a zero return from writeFileOut; any other value is reported as false.
    return writeFileOut(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size())) == 0;
}

std::string taskFilePath(const ProgramFolders& folders) { return folders.file(settings::kTaskIni); }

}  // namespace arkelon
