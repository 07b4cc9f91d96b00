// An item shortcut's .dat file: its three values are single lines, and a shortcut written by
// the program reads back as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ops/item_shortcut.h"
#include "core/settings/settings_file.h"
#include "fuzz_check.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int error = 0;
    const auto read = arkelon::readShortcutFile(arkelon::fuzz::inputFile(data, size, "item.dat"), error);
    FUZZ_CHECK(read.has_value());
    for (const std::string* value : {&read->vault, &read->file, &read->revision}) {
        FUZZ_CHECK(value->find('\n') == std::string::npos);
        FUZZ_CHECK(value->empty() || value->back() != '\r');
    }
    (void)arkelon::readNumber(read->revision);

    const std::string text = arkelon::shortcutFileText(*read);
    const auto again = arkelon::readShortcutFile(
        arkelon::fuzz::inputFile(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "item.dat"), error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->vault == read->vault && again->file == read->file && again->revision == read->revision);
    return 0;
}
