/*
 * Maps an optional version record to a short system name and tells whether that name is accepted:
 * osName switches on platform, major and minor, and osAccepted compares the result with a fixed
 * set of names.
 */
#include "app/os_table.h"

namespace arkelon {

std::string osName(const std::optional<VersionRecord>& version) {
    // A missing record gives the empty name, which osAccepted refuses.
    if (!version) return {};
    const int major = version->major;
    const int minor = version->minor;
    switch (version->platform) {
        case PlatformId::Win32s: return "32";
        case PlatformId::Windows9x:
            if (major != 4) return {};
            if (minor == 0) return "95";
            if (minor == 10) return "98";
            if (minor == 90) return "ME";
            return {};
        case PlatformId::WindowsNT:
            // Any NT major of 4 or lower is "NT", while majors 5 and 6 need an exact minor, so NT
            // 6.1 gives the empty name.
            if (major <= 4) return "NT";
            if (major == 5 && minor == 0) return "2000";
            if (major == 5 && minor == 1) return "XP";
            if (major == 5 && minor == 2) return "2003";
            if (major == 6 && minor == 0) return "Vista";
            return {};
        case PlatformId::Linux: return "Linux";
        case PlatformId::Other: break;
    }
    return {};
}

bool osAccepted(const std::string& name) {
    return name == "2000" || name == "XP" || name == "2003" || name == "Vista" || name == "Linux";
}

}  // namespace arkelon
