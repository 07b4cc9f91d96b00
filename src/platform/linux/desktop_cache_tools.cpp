#include "platform/linux/desktop_cache_tools.h"

#include <filesystem>

#include "platform/linux/child_process.h"

namespace arkelon {

void DesktopCacheTools::refresh(const std::string& dataHome) {
    std::error_code error;
    if (std::filesystem::is_directory(dataHome + "applications", error))
        runProcess({"update-desktop-database", "-q", dataHome + "applications"});
    // Run even when the last package file went, so that the types it defined are forgotten.
    if (std::filesystem::is_directory(dataHome + "mime", error)) runProcess({"update-mime-database", dataHome + "mime"});
}

}  // namespace arkelon
