// search.ini: every record read back, shown and applied to the search window's criteria.
#include <cstddef>
#include <cstdint>

#include "core/ops/saved_search.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = arkelon::fuzz::inputFile(data, size, "search.ini");
    for (const arkelon::SavedSearch& record : arkelon::readSavedSearches(path)) {
        (void)arkelon::fromText(record);
        (void)arkelon::toText(record);
        (void)arkelon::recordText(record, true);
        arkelon::SearchCriteria criteria;
        arkelon::applySavedSearch(criteria, record, arkelon::SearchDate{2026, 12, 17});
    }
    return 0;
}
