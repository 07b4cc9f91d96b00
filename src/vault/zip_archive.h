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
// time, so the same file always packs to the same bytes.
std::optional<std::vector<unsigned char>> zipSingleEntry(const std::string& entryName,
                                                         std::span<const unsigned char> data, uint32_t crc,
                                                         time_t modified);

// Writes the entry named `entryName` (found regardless of case) of the archive held in
// memory to `targetPath`, creating or replacing it, while the status line shows
// "Extracting " and the target's name.
bool extractZipEntryFromMemory(std::span<const unsigned char> archive, const std::string& entryName,
                               const std::string& targetPath, Progress& progress);

// The same for an archive file on disk.
bool extractZipEntry(const std::string& archivePath, const std::string& entryName,
                     const std::string& targetPath, Progress& progress);

}  // namespace arkelon
