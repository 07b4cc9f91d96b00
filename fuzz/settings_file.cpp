// The settings-file reader, with the line buffers its files are read with.
#include <cstddef>
#include <cstdint>

#include "core/settings/settings_file.h"
#include "fuzz_file.h"

// Each input is read with all three line-buffer sizes, so every size's handling of long lines gets
// the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = arkelon::fuzz::inputFile(data, size, "Arkelon.ini");
    for (const size_t buffer : {arkelon::kDefaultLineBuffer, arkelon::kShortLineBuffer, arkelon::kWholeLines}) {
        const auto file = arkelon::SettingsFile::read(path, buffer, 1);
        // A read that fails skips only this buffer size, and the other sizes are still tried.
        if (!file) continue;
        (void)file->value("Vault:");
        (void)file->values("Favorite:");
        // Every line goes through readNumber just to exercise it, and the results are not used.
        for (const std::string& line : file->lines()) (void)arkelon::readNumber(line);
    }
    return 0;
}
