/*
 * Checks osName and osAccepted together over a table of version records, from no record through
 * each Windows platform to Linux and an unknown platform. Each returned name is fed straight into
 * osAccepted, so acceptance depends only on the name.
 */
#include "app/os_table.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

struct OsCase {
    std::optional<VersionRecord> version;
    std::string name;
    bool accepted;
};

TEST(OsTable, NamesAndAcceptsSystems) {
    using P = PlatformId;
    // NT 3.51 and 4.0 share the name "NT"; versions with no name, such as Windows9x 4.20, NT 6.1,
    // NT 10.0 or Other, give an empty name, which is refused.
    const OsCase cases[] = {
        {std::nullopt, "", false},
        {VersionRecord{P::Win32s, 3, 10}, "32", false},
        {VersionRecord{P::Windows9x, 4, 0}, "95", false},
        {VersionRecord{P::Windows9x, 4, 10}, "98", false},
        {VersionRecord{P::Windows9x, 4, 90}, "ME", false},
        {VersionRecord{P::Windows9x, 4, 20}, "", false},
        {VersionRecord{P::WindowsNT, 4, 0}, "NT", false},
        {VersionRecord{P::WindowsNT, 3, 51}, "NT", false},
        {VersionRecord{P::WindowsNT, 5, 0}, "2000", true},
        {VersionRecord{P::WindowsNT, 5, 1}, "XP", true},
        {VersionRecord{P::WindowsNT, 5, 2}, "2003", true},
        {VersionRecord{P::WindowsNT, 6, 0}, "Vista", true},
        {VersionRecord{P::WindowsNT, 6, 1}, "", false},
        {VersionRecord{P::WindowsNT, 10, 0}, "", false},
        {VersionRecord{P::Linux, 6, 1}, "Linux", true},
        {VersionRecord{P::Other, 5, 1}, "", false},
    };
    for (const OsCase& c : cases) {
        const std::string name = osName(c.version);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(osAccepted(name), c.accepted) << name;
    }
}

}  // namespace
}  // namespace arkelon
