/*
 * Works out where the program and its state live, and offers small folder helpers. The
 * three-argument ProgramFolders constructor only chooses: when the program folder is not usable,
 * settings, data and cache all move to the user's base folders together, otherwise all three stay
 * in the program folder. The one-argument constructor supplies that choice from the file system
 * and the environment. ensureStateFolders then makes the per-user folders, and makes nothing in
 * the program-folder layout.
 */
#include "core/settings/program_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/common/path_rules.h"

namespace fs = std::filesystem;

namespace arkelon {

namespace {

std::string programFolderOf(std::string_view executablePath) {
    const std::string_view folder = folderPart(executablePath);
    // An executable path without a folder part gives "./".
    return folder.empty() ? std::string("./") : std::string(folder);
}

}  // namespace

std::string homeFolder() {
    // A relative or empty HOME is ignored; the passwd entry of the effective user comes next, and
    // "/" is the last resort.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

// A relative value is ignored, as the base directory rules require.
std::string userBaseFolder(const char* variable, std::string_view belowHome) {
    if (const char* value = std::getenv(variable); value && *value == '/') return withTrailingSeparator(value);
    return withTrailingSeparator(homeFolder()) + std::string(belowHome);
}

UserFolders userFoldersFromEnvironment() {
    return {userBaseFolder("XDG_CONFIG_HOME", ".config/") + "arkelon/",
            userBaseFolder("XDG_DATA_HOME", ".local/share/") + "arkelon/",
            userBaseFolder("XDG_CACHE_HOME", ".cache/") + "arkelon/"};
}

// Creating an entry needs both write and search permission on the folder.
bool folderWritable(const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

namespace {

// A folder that is not there yet is the program's own to make, as before installing.
bool programFolderUsable(const std::string& folder) {
    // Only a folder that exists and refuses writing selects the per-user layout.
    return folderWritable(folder) || access(folder.c_str(), F_OK) != 0;
}

}  // namespace

ProgramFolders::ProgramFolders(std::string_view executablePath)
    : ProgramFolders(executablePath, programFolderUsable(programFolderOf(executablePath)),
                     userFoldersFromEnvironment()) {}

ProgramFolders::ProgramFolders(std::string_view executablePath, bool programWritable, const UserFolders& user)
    : program_(programFolderOf(executablePath)), perUser_(!programWritable) {
    settings_ = perUser_ ? user.config : program_;
    data_ = perUser_ ? user.data : program_;
    cache_ = perUser_ ? user.cache : program_;
}

bool ensureStateFolders(const ProgramFolders& folders) {
    // Nothing is made in the program-folder layout, and the cache folder is not made here in
    // either layout.
    if (!folders.perUser()) return true;
    return ensureFolder(folders.settings()) && ensureFolder(folders.data());
}

void emptyFolder(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // An error opening or advancing the iterator ends the loop quietly; an error on a single entry
    // only skips that entry.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // A link is removed as a link: whatever it points to, elsewhere, is none of ours.
        std::error_code ignored;
        const fs::file_status status = it->symlink_status(ignored);
        // symlink_status does not follow links, so a link to a folder is removed below while a
        // real subfolder is skipped.
        if (ignored || fs::is_directory(status)) continue;
        // Only regular files get owner write added, and nofollow keeps that change on the entry
        // itself.
        if (fs::is_regular_file(status))
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow,
                            ignored);
        fs::remove(it->path(), ignored);
    }
}

bool ensureFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Checking after creating makes an existing folder a success and a path taken by a file a
    // failure.
    return fs::is_directory(folder, error);
}

}  // namespace arkelon
