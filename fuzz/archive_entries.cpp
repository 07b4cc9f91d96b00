// Zip and rar archives to import: listed, then every listed entry written below a folder of
// its own. Nothing may be written outside that folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pack/archive_entries.h"
#include "core/pack/rar_layout.h"
#include "fuzz_file.h"

namespace {

// Lists the archive and extracts each listed entry into the Temp folder. A non-empty returned path
// outside that folder aborts the run. Afterwards, anything at the scratch folder's top level other
// than Temp and the input file also aborts it.
void importAll(arkelon::ArchiveKind kind, const std::string& archive) {
    const std::string folder = arkelon::fuzz::scratchFolder() + "Temp/";
    std::filesystem::create_directory(folder);
    const arkelon::ArchiveListing listing = arkelon::listArchive(kind, archive);
    for (const arkelon::ListedEntry& entry : listing.entries) {
        std::vector<std::string> made;
        const arkelon::ExtractedEntry written = arkelon::extractArchiveEntry(kind, archive, entry.name, folder, made);
        // rfind with position 0 tests only whether the path starts with the folder.
        if (!written.path.empty() && written.path.rfind(folder, 0) != 0) std::abort();
    }
    for (const auto& item : std::filesystem::directory_iterator(arkelon::fuzz::scratchFolder())) {
        const std::string name = item.path().filename().string();
        // Both input names are allowed because inputFile leaves only one of them at a time.
        if (name != "Temp" && name != "input.zip" && name != "input.rar") std::abort();
    }
}

}  // namespace

// The same bytes are tried as a rar and then as a zip. Writing the zip input empties the scratch
// folder, which also clears what the rar pass extracted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string rar = arkelon::fuzz::inputFile(data, size, "input.rar");
    (void)arkelon::readRarLayout(rar);
    importAll(arkelon::ArchiveKind::Rar, rar);
    importAll(arkelon::ArchiveKind::Zip, arkelon::fuzz::inputFile(data, size, "input.zip"));
    return 0;
}
