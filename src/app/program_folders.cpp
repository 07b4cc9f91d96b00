/*
 * Works out the program folder from the executable's path, and offers two folder helpers: one
 * removes the plain files directly inside a folder, and the other creates a folder with its
 * parents and reports whether it is there afterwards.
 */
#include "app/program_folders.h"

#include <filesystem>

#include "common/path_rules.h"

namespace fs = std::filesystem;

namespace arkelon {

ProgramFolders::ProgramFolders(std::string_view executablePath) {
    const std::string_view folder = folderPart(executablePath);
    // When the path has no folder part, "./" is used, so program_ is never empty.
    program_ = folder.empty() ? std::string("./") : std::string(folder);
}

void emptyFolder(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return;
    for (const fs::directory_entry& entry : it) {
        if (entry.is_directory(error)) continue;
        // Owner write permission is added first so that read-only files can be removed too; errors
        // on single entries are ignored.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
        fs::remove(entry.path(), error);
    }
}

bool ensureFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

}  // namespace arkelon
