// task.ini as the schedule reads it: values within what the schedule accepts, and a file the
// program writes reads back as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ops/task_settings.h"
#include "fuzz_check.h"
#include "fuzz_file.h"

namespace {

// Only the vault and the four trigger fields are compared.
bool sameSettings(const arkelon::TaskSettings& a, const arkelon::TaskSettings& b) {
    return a.vault == b.vault && a.trigger.hour == b.trigger.hour && a.trigger.minute == b.trigger.minute &&
           a.trigger.frequency == b.trigger.frequency && a.trigger.weekday == b.trigger.weekday;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = arkelon::fuzz::inputFile(data, size, "task.ini");
    const auto read = arkelon::readTaskSettings(path);
    // Any input must produce settings. The checks below require every value to lie within the
    // schedule's ranges.
    FUZZ_CHECK(read.has_value());
    const arkelon::TaskTrigger& t = read->trigger;
    FUZZ_CHECK(t.hour >= 1 && t.hour <= 23);
    FUZZ_CHECK(t.minute >= 0 && t.minute <= 59);
    // The frequency is compared as an int and must be one of the three values 0 to 2.
    FUZZ_CHECK(static_cast<int>(t.frequency) >= 0 && static_cast<int>(t.frequency) <= 2);
    FUZZ_CHECK(t.weekday >= 0 && t.weekday <= 6);
    FUZZ_CHECK(read->vault.find('\n') == std::string::npos);
    FUZZ_CHECK(read->vault.empty() || read->vault.back() != '\r');

    // What was read is written back over the input file and then read again, so the second read
    // sees only what writeTaskSettings produced.
    FUZZ_CHECK(arkelon::writeTaskSettings(path, *read));
    const auto again = arkelon::readTaskSettings(path);
    FUZZ_CHECK(again.has_value() && sameSettings(*again, *read));
    return 0;
}
