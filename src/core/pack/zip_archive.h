#pragma once
// The zip library behind packing and extraction: one-entry archives built in memory, and
// entries read back by name regardless of case.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/common/byte_buffer.h"

namespace arkelon {

class Progress;

// The one entry of an archive written piece by piece. Its data is handed over in its final
// form, deflated or stored, by `read`, which copies `length` bytes from `offset` and says false
// when they cannot be had.
struct ArchiveEntry {
    std::string name;
    time_t modified = 0;
    // The CRC-32 and length of the file the entry holds.
    uint32_t crc = 0;
    uint64_t size = 0;
    bool deflated = false;
    // The bytes of the entry's data.
    uint64_t dataLength = 0;
    std::function<bool(unsigned char* out, uint64_t offset, size_t length)> read;
};

// Takes the archive's bytes at their place; libzip writes in order but goes back once to
// complete the entry's header. False stops the archive.
using ArchiveWriter = std::function<bool(uint64_t offset, std::span<const unsigned char> bytes)>;

// libzip 1.7 fills two tables at its first open without a lock, and threads that open their
// first archives at the same moment can find one filled and the other not: libzip then takes a
// writable source for a read-only one, or a readable one for one it cannot read, and the open
// fails. Every open of an archive calls this first, which makes that first open once.
void readyZipLibrary();

// Writes the one-entry archive through `write`; false when reading, writing or libzip failed.
bool writeSingleEntryArchive(const ArchiveEntry& entry, const ArchiveWriter& write);

// Where the entry's data starts in its archive: after the local header, which holds the
// name and no extra field.
size_t entryDataOffset(const std::string& entryName);

// Room enough for an archive's headers beside its entry's data.
size_t archiveHeadersBytes(const std::string& entryName);

// Writes the archive into `bytes`, which ends up exactly as long as the archive. The entry's
// data may already lie in `bytes` at entryDataOffset, put there by whoever made it, so that it
// is never copied elsewhere: `inPlace` reads it from there. False when reading, memory or
// libzip failed, or when libzip laid the entry out otherwise.
bool writeArchiveInto(ByteBuffer& bytes, ArchiveEntry entry, bool inPlace);

// Random or already packed data does not shrink, yet deflating it in full costs as much as
// text does. Samples spread over big data decide first; when none of them shrinks, the data is
// stored. A rare file that only shrinks between the samples is stored too, which costs space,
// never correctness.
inline constexpr uint64_t kProbeThreshold = uint64_t{4} << 20;
inline constexpr size_t kProbeSampleSize = size_t{64} << 10;
inline constexpr size_t kProbeSamples = 8;
// Gives kProbeSampleSize bytes of the data from `offset`, or null when they cannot be read.
using SampleAt = std::function<const unsigned char*(uint64_t offset)>;
bool looksIncompressible(uint64_t size, const SampleAt& sampleAt);

// A complete one-entry archive holding `data` under `entryName`; empty on failure. `crc` is
// the data's CRC-32, already known to the caller; the entry carries the file's `modified`
// time (moved into the years the format can hold), so the same file always packs to the
// same bytes.
std::optional<ByteBuffer> zipSingleEntry(const std::string& entryName,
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
