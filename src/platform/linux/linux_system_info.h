#pragma once
#include "core/ports/system_info.h"

namespace arkelon {

class LinuxSystemInfo final : public SystemInfo {
public:
    std::optional<VersionRecord> version() const override;
    std::string programPath() const override;
    std::string temporaryPath() const override;
    std::string computerName() const override;
    std::string userName() const override;
};

// Kernel release text such as "6.1.0-18-amd64" read as major and minor.
std::optional<VersionRecord> parseKernelRelease(const char* release);

}  // namespace arkelon
