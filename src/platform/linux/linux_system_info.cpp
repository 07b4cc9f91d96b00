/*
 * Answers system queries from the running Linux: the kernel release through uname, the program
 * path through /proc/self/exe, TMPDIR or /tmp, the host name and the effective user's password
 * entry. Each query returns empty or nullopt when its source fails.
 */
#include "platform/linux/linux_system_info.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/common/path_rules.h"

namespace arkelon {

std::optional<VersionRecord> parseKernelRelease(const char* release) {
    int major = 0;
    int minor = 0;
    // "6.1.0-18-amd64" gives 6 and 1; "6" alone matches one number and gives nullopt, as does
    // null.
    if (!release || std::sscanf(release, "%d.%d", &major, &minor) != 2) return std::nullopt;
    return VersionRecord{PlatformId::Linux, major, minor};
}

std::optional<VersionRecord> LinuxSystemInfo::version() const {
    utsname name{};
    if (uname(&name) != 0) return std::nullopt;
    return parseKernelRelease(name.release);
}

std::string LinuxSystemInfo::programPath() const {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string{} : path.string();
}

std::string LinuxSystemInfo::temporaryPath() const {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return withTrailingSeparator(dir && *dir ? dir : "/tmp");
}

std::string LinuxSystemInfo::computerName() const {
    char host[256] = {};
    // Passing one byte less keeps a final zero even when a long name is cut short without one.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    return host;
}

std::string LinuxSystemInfo::userName() const {
    // Neither USER nor getlogin() is set under cron or CI.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, and 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->pw_name ? found->pw_name : "";
}

}  // namespace arkelon
