#include "core/ops/task_settings.h"

#include <span>

#include "core/common/file_write_out.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_catalogue.h"
#include "core/settings/settings_file.h"

namespace arkelon {

namespace {

constexpr std::string_view kHourKey = "Hour:";
constexpr std::string_view kMinsKey = "Mins:";
constexpr std::string_view kRuntKey = "Runt:";
constexpr std::string_view kDaysKey = "Days:";

int within(int value, int low, int high, int otherwise) { return value >= low && value <= high ? value : otherwise; }

}  // namespace

std::optional<TaskSettings> readTaskSettings(const std::string& path) {
    const auto file = SettingsFile::read(path, kWholeLines, 5);
    if (!file) return std::nullopt;
    TaskSettings settings;
    int hour = settings.trigger.hour, minute = 0, frequency = 0, weekday = 0;
    for (std::string line : file->lines()) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with(settings::kVaultKey)) settings.vault = line.substr(settings::kVaultKey.size());
        const std::string_view number = std::string_view(line).substr(std::min<size_t>(5, line.size()));
        if (line.starts_with(kHourKey)) hour = readNumber(number);
        if (line.starts_with(kMinsKey)) minute = readNumber(number);
        if (line.starts_with(kRuntKey)) frequency = readNumber(number);
        if (line.starts_with(kDaysKey)) weekday = readNumber(number);
    }
    // Midnight has no entry in the hour list, and cron refuses anything past 23.
    settings.trigger.hour = within(hour, 1, 23, 19);
    settings.trigger.minute = within(minute, 0, 59, 0);
    settings.trigger.frequency = static_cast<TaskFrequency>(within(frequency, 0, 2, 0));
    settings.trigger.weekday = within(weekday, 0, 6, 0);
    return settings;
}

std::string taskSettingsText(const TaskSettings& settings) {
    const TaskTrigger& t = settings.trigger;
    return std::string(settings::kVaultKey) + settings.vault + "\n" + std::string(kHourKey) + std::to_string(t.hour) +
           "\n" + std::string(kMinsKey) + std::to_string(t.minute) + "\n" + std::string(kRuntKey) +
           std::to_string(static_cast<int>(t.frequency)) + "\n" + std::string(kDaysKey) + std::to_string(t.weekday) +
           "\n";
}

bool writeTaskSettings(const std::string& path, const TaskSettings& settings) {
    const std::string text = taskSettingsText(settings);
    return writeFileOut(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size())) == 0;
}

std::string taskFilePath(const ProgramFolders& folders) { return folders.file(settings::kTaskIni); }

}  // namespace arkelon
