/*
 * Checks that vaultDateText writes a broken-down time or a point in time as "year-month-day
 * hour-minute-second", with each field after the year padded to two digits.
 */
#include "core/common/vault_date.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace arkelon {
namespace {

// Stores calendar numbers the way std::tm expects them: years counted from 1900 and months from
// zero, so March becomes 2. Fields not set here stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(VaultDateText, PadsTheFiveLastFieldsBelowTenWithAZero) {
    struct Case {
        std::tm time;
        const char* text;
    };
    // The year is never padded: year 999 gives "999", not "0999".
    const Case cases[] = {
        {at(2008, 3, 7, 9, 5, 2), "2008-03-07 09-05-02"},
        {at(2008, 12, 31, 23, 59, 58), "2008-12-31 23-59-58"},
        {at(2010, 10, 10, 10, 10, 10), "2010-10-10 10-10-10"},
        {at(2001, 1, 1, 0, 0, 0), "2001-01-01 00-00-00"},
        {at(999, 9, 9, 9, 9, 9), "999-09-09 09-09-09"},
    };
    for (const Case& c : cases) EXPECT_EQ(vaultDateText(c.time), c.text);
}

TEST(VaultDateText, ReadsAPointInTimeInLocalTime) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    // POSIX TZ offsets have the reverse sign, so "UTC+2" puts local time two hours behind UTC.
    // tzset is needed for the new TZ to take effect.
    setenv("TZ", "UTC+2", 1);  // two hours behind UTC
    tzset();
    EXPECT_EQ(vaultDateText(std::time_t{1204880702}), "2008-03-07 07-05-02");
    // Puts TZ back as it was, unset if it was unset, so later tests see the usual local time.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace arkelon
