#pragma once
// task.ini: the vault the scheduled synchronize works on and when it runs.
#include <optional>
#include <string>

#include "core/ports/task_scheduler.h"

namespace arkelon {

class ProgramFolders;

struct TaskSettings {
    std::string vault;
    TaskTrigger trigger;
};

// Empty when the file cannot be read. Lines are read whole; a later line of a key wins; values
// outside what the schedule accepts fall back: hour 1-23 else 19, minute 0-59 else 0,
// frequency 0-2 else daily, weekday 0-6 else Sunday.
std::optional<TaskSettings> readTaskSettings(const std::string& path);

// The five lines, each with its newline.
std::string taskSettingsText(const TaskSettings& settings);

// Replaces the file through a rename; false when it cannot be written.
bool writeTaskSettings(const std::string& path, const TaskSettings& settings);

// task.ini of the program folder.
std::string taskFilePath(const ProgramFolders& folders);

}  // namespace arkelon
