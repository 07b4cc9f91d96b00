#pragma once
// The change log inside each vault: one row per action of the main window.
#include <string>
#include <string_view>

namespace arkelon {

struct OpenVault;

struct ChangeLog {
    int limit = 0;  // 0: off; otherwise 500..10000
    std::string computer = "unknown";
    std::string user = "unknown";

    // Writes one row for the open vault; does nothing while logging is off.
    void write(const OpenVault& vault, std::string_view action) const;
};

}  // namespace arkelon
