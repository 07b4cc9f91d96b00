/*
 * Builds the item date text from a broken-down local time, padding month, day, hour, minute and
 * second to two digits; the time_t form converts to local time first and then does the same.
 */
#include "core/common/vault_date.h"

#include <cstdio>

namespace arkelon {

namespace {
// A one-character prefix that turns 7 into "07"; values of 10 and up get none.
const char* pad(int value) { return value < 10 ? "0" : ""; }
}  // namespace

std::string vaultDateText(const std::tm& local) {
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    char text[64];
    std::snprintf(text, sizeof text, "%d-%s%d-%s%d %s%d-%s%d-%s%d", year, pad(month), month, pad(local.tm_mday),
                  local.tm_mday, pad(local.tm_hour), local.tm_hour, pad(local.tm_min), local.tm_min,
                  pad(local.tm_sec), local.tm_sec);
    return text;
}

std::string vaultDateText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return vaultDateText(local);
}

}  // namespace arkelon
