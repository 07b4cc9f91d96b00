#pragma once
// The small settings files that hold one value per key (ftp.ini, task.ini, vscan.ini and an
// item shortcut's .dat file). Each reader names its keys; a key's value is the rest of the
// last line that begins with it, without carriage returns at its end.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings/settings_file.h"

namespace arkelon {

class KeyFile {
public:
    // Empty when the file cannot be read. Lines are cut and dropped as SettingsFile::read does.
    static std::optional<KeyFile> read(const std::string& path, std::initializer_list<std::string_view> keys,
                                       size_t bufferSize = kWholeLines, size_t minLength = 0);

    // The key's value; empty when no line holds the key.
    std::string text(std::string_view key) const;
    // The value as readNumber reads it; `otherwise` when no line holds the key.
    int number(std::string_view key, int otherwise) const;
    bool holds(std::string_view key) const { return found(key) != nullptr; }

private:
    const std::string* found(std::string_view key) const;

    std::vector<std::pair<std::string, std::optional<std::string>>> values_;
};

// The lines as these files are written: each key, its value and a newline.
std::string keyFileText(std::initializer_list<std::pair<std::string_view, std::string_view>> lines);

}  // namespace arkelon
