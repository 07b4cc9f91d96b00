// An item's stored content read back: a zip container or bytes stored as they are. The first
// byte picks the kind and the item's name, the rest is the content.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/pack/packing.h"
#include "core/pack/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool zip = (data[0] & 1) != 0;
    const std::string name = (data[0] & 2) != 0 ? "/docs/ledger.txt" : "/docs/archive.zip";
    const std::span<const unsigned char> content(data + 1, size - 1);
    const int64_t declared = (data[0] & 4) != 0 ? static_cast<int64_t>(content.size()) : static_cast<int64_t>(size) * 3;
    const arkelon::StoredContent stored{content, declared, zip ? "zip" : "txt", "2870123497"};
    (void)arkelon::checkStoredContent(stored, name, static_cast<int64_t>(content.size()));
    (void)arkelon::unzipEntry(content, "ledger.txt");
    return 0;
}
