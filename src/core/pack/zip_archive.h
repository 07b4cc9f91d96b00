#pragma once
// The zip library behind packing and extraction: one-entry archives built in memory, and
// entries read back by name regardless of case.
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace arkelon {

class Progress;

// A complete one-entry archive holding `data` under `entryName`; empty on failure. `crc` is
// the data's CRC-32, already known to the caller; the entry carries the file's `modified`
// time (moved into the years the format can hold), so the same file always packs to the
// same bytes.
std::optional<std::vector<unsigned char>> zipSingleEntry(const std::string& entryName,
                                                         std::span<const unsigned char> data, uint32_t crc,
                                                         time_t modified);

enum class UnzipResult { Done, Damaged, NoMemory };

struct UnzippedEntry {
    UnzipResult result = UnzipResult::Damaged;
    // The entry's data, checked against its CRC; valid until the thread unzips again.
    std::span<const unsigned char> bytes;
};

// The entry named `entryName`, found regardless of case, of the archive held in memory.
UnzippedEntry unzipEntry(std::span<const unsigned char> archive, const std::string& entryName);

// "Extracting " and the target's name in the status line, with the wait cursor, while an entry
// is written out.
class ExtractingStatus {
public:
    ExtractingStatus(Progress& progress, const std::string& targetPath);
    ~ExtractingStatus();
    ExtractingStatus(const ExtractingStatus&) = delete;
    ExtractingStatus& operator=(const ExtractingStatus&) = delete;

private:
    Progress& progress_;
};

// Frees this thread's working buffers grown past `keep` bytes.
void trimZipScratch(size_t keep);

}  // namespace arkelon
