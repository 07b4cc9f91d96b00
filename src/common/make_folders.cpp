/*
 * Creates a folder and all its missing parents, skipping empty and root paths and discarding
 * errors.
 */
#include "common/make_folders.h"

#include <filesystem>

namespace arkelon {

void makeFolders(const std::string& folder) {
    if (folder.empty() || folder == "/") return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
}

}  // namespace arkelon
