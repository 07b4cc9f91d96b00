#pragma once
// The date text every item's `date` column holds, also used in Sync log names:
// local time as 2008-03-07 09-05-02.
#include <ctime>
#include <string>

namespace arkelon {

std::string vaultDateText(const std::tm& local);
// `when` in local time.
std::string vaultDateText(std::time_t when);

}  // namespace arkelon
