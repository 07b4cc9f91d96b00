/*
 * Reads and writes the shell's small settings files in the folder that ProgramFolders::file names.
 * Numeric settings go through readNumberSetting, which reads one key, falls back to a default and
 * writes that default when the file is missing; each reader then holds the number to its range.
 * List settings are written by listText as one key-prefixed line per entry and read back with
 * SettingsFile::values in file order.
 */
#include "core/settings/settings_catalogue.h"

#include "core/common/path_rules.h"
#include "core/settings/program_folders.h"
#include "core/settings/settings_file.h"

namespace arkelon::settings {

namespace {

// Reads one number; a missing file is created with its default line.
int readNumberSetting(const ProgramFolders& folders, std::string_view file, std::string_view key,
                      size_t minLength, int fallback) {
    const std::string path = folders.file(file);
    const auto settings = SettingsFile::read(path, kDefaultLineBuffer, minLength);
    if (!settings) {
        // The default goes out as a single line without a newline, e.g. "Boost:1"; a failed write
        // is ignored and the default is still returned.
        writeSettingsText(path, std::string(key) + std::to_string(fallback));
        return fallback;
    }
    const auto value = settings->value(key);
    // A file without the key gives the fallback; a value without digits gives readNumber's 0.
    return value ? readNumber(*value) : fallback;
}

std::string listText(std::string_view key, const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += std::string(key) + value + "\n";
    return text;
}

}  // namespace

int readChangeLogLimit(const ProgramFolders& folders) {
    const int limit = readNumberSetting(folders, kArkelonIni, kChangeLogsKey, 0, 0);
    // Anything outside the range, e.g. 200 or 20000, reads as 0, the off value.
    return limit >= kMinChangeLogLimit && limit <= kMaxChangeLogLimit ? limit : 0;
}

bool writeChangeLogLimit(const ProgramFolders& folders, int limit) {
    return writeSettingsText(folders.file(kArkelonIni), std::string(kChangeLogsKey) + std::to_string(limit));
}

bool readTalk(const ProgramFolders& folders) {
    const std::string path = folders.file(kTalkIni);
    const auto settings = SettingsFile::read(path);
    if (!settings) {
        writeTalk(folders, false);
        return false;
    }
    const auto value = settings->value(kTalkKey);
    // Only the last Talk line counts; "YES" and "Yes" switch it on, while anything else, "yes "
    // with a trailing blank included, leaves it off.
    return value && asciiLower(*value) == "yes";
}

void writeTalk(const ProgramFolders& folders, bool on) {
    writeSettingsText(folders.file(kTalkIni), std::string(kTalkKey) + (on ? "yes" : "no"));
}

int readBoost(const ProgramFolders& folders) {
    // minLength 5 drops lines of five characters or fewer before the key is looked for; "Boost:x"
    // reads as 0 and becomes 1 below, as does "Boost:12".
    const int boost = readNumberSetting(folders, kBoostIni, kBoostKey, 5, kMinBoost);
    return boost >= kMinBoost && boost <= kMaxBoost ? boost : kMinBoost;
}

void writeBoost(const ProgramFolders& folders, int boost) {
    // An out-of-range value leaves the file untouched; nothing is written in its place.
    if (boost < kMinBoost || boost > kMaxBoost) return;
    writeSettingsText(folders.file(kBoostIni), std::string(kBoostKey) + std::to_string(boost));
}

std::vector<std::string> readFavorites(const ProgramFolders& folders) {
    std::vector<std::string> favorites;
    // Lines of nine characters or fewer are dropped; duplicate paths are kept.
    const auto settings = SettingsFile::read(folders.file(kFavoritesIni), kDefaultLineBuffer, 9);
    if (!settings) return favorites;
    for (std::string& path : settings->values(kVaultKey))
        if (endsWithNoCase(path, ".ddb") || endsWithNoCase(path, "ddbs")) favorites.push_back(std::move(path));
    return favorites;
}

void writeFavorites(const ProgramFolders& folders, const std::vector<std::string>& favorites) {
    if (favorites.empty()) return;
    writeSettingsText(folders.file(kFavoritesIni), listText(kVaultKey, favorites));
}

std::vector<std::string> readFilters(const ProgramFolders& folders) {
    // A line longer than the short buffer comes back in pieces, and only the first starts with the
    // key, so a long entry is returned cut at the buffer size.
    const auto settings = SettingsFile::read(folders.file(kFilterIni), kShortLineBuffer);
    return settings ? settings->values(kFilterKey) : std::vector<std::string>{};
}

void writeFilters(const ProgramFolders& folders, const std::vector<std::string>& filters) {
    if (filters.empty()) return;
    writeSettingsText(folders.file(kFilterIni), listText(kFilterKey, filters));
}

}  // namespace arkelon::settings
