#pragma once
// The program folder (where the executable lives) and where the program keeps its state: the
// program folder itself when the user may write it, as a per-user install does; otherwise,
// as for a system-wide install, the user's own configuration, data and cache folders. Never
// the current directory.
#include <string>
#include <string_view>
#include <utility>

namespace arkelon {

// The user's base folders with "arkelon/" below each, every one ending in a separator.
struct UserFolders {
    std::string config;
    std::string data;
    std::string cache;
};

// The user's home: HOME when it is an absolute path, else the passwd entry's.
std::string homeFolder();

// The base folder `variable` names when it is an absolute path, else `belowHome` in the home
// folder; with a trailing separator.
std::string userBaseFolder(const char* variable, std::string_view belowHome);

// From XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME, each only when it is an absolute
// path, else below HOME (or the passwd entry's home) as the base directory rules say.
UserFolders userFoldersFromEnvironment();

// Whether this process may create files in `folder`.
bool folderWritable(const std::string& folder);

class ProgramFolders {
public:
    // Decides the layout once: per-user when the program folder exists and this process may
    // not write it.
    explicit ProgramFolders(std::string_view executablePath);
    ProgramFolders(std::string_view executablePath, bool programWritable, const UserFolders& user);

    // Each always ends in a separator.
    const std::string& program() const { return program_; }
    // Settings files.
    const std::string& settings() const { return settings_; }
    // The work folders, Sync logs and shortcut parameter files.
    const std::string& data() const { return data_; }
    bool perUser() const { return perUser_; }
    std::string root() const { return "/"; }
    // The Temp folder every run shares: each keeps its files in a scratch folder of its own.
    std::string sharedTemp() const { return cache_ + "Temp/"; }
    // This run's Temp: its scratch folder once one is in use, else the shared folder.
    std::string temp() const { return runTemp_.empty() ? sharedTemp() : runTemp_; }
    // `folder` ends in a separator.
    void useRunTemp(std::string folder) { runTemp_ = std::move(folder); }
    std::string backup() const { return data_ + "Backup/"; }
    std::string share() const { return data_ + "Share/"; }
    std::string edit() const { return data_ + "Edit/"; }
    // A settings file.
    std::string file(std::string_view name) const { return settings_ + std::string(name); }
    // A log or parameter file.
    std::string dataFile(std::string_view name) const { return data_ + std::string(name); }
    // A file shipped with the program (its icon, say).
    std::string shipped(std::string_view name) const { return program_ + std::string(name); }

private:
    std::string program_;
    std::string settings_;
    std::string data_;
    std::string cache_;
    std::string runTemp_;
    bool perUser_ = false;
};

// Makes the settings and data folders when they are per-user and missing; false when one
// cannot exist.
bool ensureStateFolders(const ProgramFolders& folders);

// Deletes every file and link directly in the folder, making files writable first; links are
// removed, never followed. Failures are skipped and subfolders are left alone.
void emptyFolder(const std::string& folder);

// Creates the folder when missing; false when it cannot exist.
bool ensureFolder(const std::string& folder);

}  // namespace arkelon
