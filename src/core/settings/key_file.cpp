#include "core/settings/key_file.h"

namespace arkelon {

std::optional<KeyFile> KeyFile::read(const std::string& path, std::initializer_list<std::string_view> keys,
                                     size_t bufferSize, size_t minLength) {
    const auto file = SettingsFile::read(path, bufferSize, minLength);
    if (!file) return std::nullopt;
    KeyFile read;
    for (const std::string_view key : keys) read.values_.emplace_back(std::string(key), std::nullopt);
    for (const std::string& line : file->lines()) {
        for (auto& [key, value] : read.values_) {
            if (!line.starts_with(key)) continue;
            value = line.substr(key.size());
            // What is left of Windows line ends, e.g. at the end of a file without a newline. All
            // of them go: one kept would not survive the value's next write and read.
            while (!value->empty() && value->back() == '\r') value->pop_back();
        }
    }
    return read;
}

const std::string* KeyFile::found(std::string_view key) const {
    for (const auto& [name, value] : values_)
        if (name == key) return value ? &*value : nullptr;
    return nullptr;
}

std::string KeyFile::text(std::string_view key) const {
    const std::string* value = found(key);
    return value ? *value : std::string();
}

int KeyFile::number(std::string_view key, int otherwise) const {
    const std::string* value = found(key);
    return value ? readNumber(*value) : otherwise;
}

std::string keyFileText(std::initializer_list<std::pair<std::string_view, std::string_view>> lines) {
    std::string text;
    for (const auto& [key, value] : lines) {
        text += key;
        text += value;
        text += '\n';
    }
    return text;
}

}  // namespace arkelon
