#pragma once
// The program folder (where the executable lives) and the work folders below it. Settings
// files and work folders are never taken from the current directory or the user's profile.
#include <string>
#include <string_view>

namespace arkelon {

class ProgramFolders {
public:
    explicit ProgramFolders(std::string_view executablePath);

    // Always ends in a separator.
    const std::string& program() const { return program_; }
    std::string root() const { return "/"; }
    std::string temp() const { return program_ + "Temp/"; }
    std::string backup() const { return program_ + "Backup/"; }
    std::string share() const { return program_ + "Share/"; }
    std::string edit() const { return program_ + "Edit/"; }
    // A settings file or other file of the program folder.
    std::string file(std::string_view name) const { return program_ + std::string(name); }

private:
    std::string program_;
};

// Deletes every file and link directly in the folder, making files writable first; links are
// removed, never followed. Failures are skipped and subfolders are left alone.
void emptyFolder(const std::string& folder);

// Creates the folder when missing; false when it cannot exist.
bool ensureFolder(const std::string& folder);

}  // namespace arkelon
