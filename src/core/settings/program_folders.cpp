#include "core/settings/program_folders.h"

#include <filesystem>

#include "core/common/path_rules.h"

namespace fs = std::filesystem;

namespace arkelon {

ProgramFolders::ProgramFolders(std::string_view executablePath) {
    const std::string_view folder = folderPart(executablePath);
    program_ = folder.empty() ? std::string("./") : std::string(folder);
}

void emptyFolder(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // A link is removed as a link: whatever it points to, elsewhere, is none of ours.
        std::error_code ignored;
        const fs::file_status status = it->symlink_status(ignored);
        if (ignored || fs::is_directory(status)) continue;
        if (fs::is_regular_file(status))
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow,
                            ignored);
        fs::remove(it->path(), ignored);
    }
}

bool ensureFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

}  // namespace arkelon
