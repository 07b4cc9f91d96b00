#pragma once
// Facts about the machine and the running program that start-up and the change log need.
#include <optional>
#include <string>

namespace arkelon {

enum class PlatformId { Win32s, Windows9x, WindowsNT, Linux, Other };

struct VersionRecord {
    PlatformId platform = PlatformId::Other;
    int major = 0;
    int minor = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Empty when the system cannot tell its version.
    virtual std::optional<VersionRecord> version() const = 0;
    // Full path of the running executable.
    virtual std::string programPath() const = 0;
    // The system's folder for temporary files, with a trailing separator.
    virtual std::string temporaryPath() const = 0;
    // Empty when unavailable.
    virtual std::string computerName() const = 0;
    virtual std::string userName() const = 0;
};

}  // namespace arkelon
