#pragma once
// How a file's bytes become an item's content (packFile), and how that content becomes a
// file again (writeContentToFile): the one rule every reader of items applies.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/byte_buffer.h"
#include "core/common/file_write_out.h"
#include "core/common/reason.h"

namespace arkelon {

class Progress;

// The columns packing fills. The `size` column is content.size().
struct PackedFile {
    ByteBuffer content;
    // "zip" for a zip container, otherwise the file's extension with its case kept.
    std::string type;
    // The file's length on disk when it was read.
    int64_t regsize = 0;
    // The checksum text of the bytes that were read.
    std::string checksum;
};

// The largest file an item holds: sizes are signed 32-bit and SQLite refuses longer values.
inline constexpr int64_t kMaxItemBytes = 1'000'000'000;
// The limit in words. SQLite counts a row's other columns too, so content just short of the
// limit can still be refused when it is stored.
inline constexpr std::string_view kItemLimitText = "A vault item holds at most 1000000000 bytes.";

// The most memory packing a file of `size` bytes holds at once: the file as read and the
// archive deflated straight into it, or, for a big file deflated in pieces, the archive and
// the pieces in flight. Stored files are held once.
uint64_t packingPeakBytes(uint64_t size, bool compressible);

// The item's file name: the text after the last separator, case kept.
std::string shortName(std::string_view path);

// The `type` of stored content: the text after the last "." when it comes after the last
// separator, case kept; otherwise empty.
std::string storedType(std::string_view path);

struct PackResult {
    std::optional<PackedFile> packed;
    // Why the file was refused when nothing was packed.
    Reason refusal;
    // Refused because the file could not be read: the errno (or kNotRegularFile).
    int readError = 0;
    // The checksum the skip test recognised: nothing was packed, nothing is wrong.
    std::optional<std::string> skippedChecksum;
};

// Whether a file of no bytes is refused, or stored with empty content and checksum "0".
enum class EmptyFiles { Refused, Stored };

// Asked with the checksum text of the bytes read, before they are packed: true skips the file.
using SkipChecksum = std::function<bool(const std::string& checksum)>;

// Reads the file once and packs it: a one-entry zip archive named with the short name, or the
// bytes unchanged for a file that is not compressible. A given `progress` shows the work in
// the status line and the wait cursor.
PackResult packFileOrReason(const std::string& path, const std::vector<std::string>& userFilters,
                            Progress* progress, const SkipChecksum& skip = {},
                            EmptyFiles empty = EmptyFiles::Refused);
// Frees this thread's packing buffers grown past `keep` bytes: a worker that packed one big
// file must not hold its size for the rest of a run.
void trimPackingScratch(size_t keep);

// For the headless runs and worker threads: shows nothing.
std::optional<PackedFile> packFileSilently(const std::string& path,
                                           const std::vector<std::string>& userFilters);

// Whether an item was written back, and why not.
struct ItemWrite {
    bool written = false;
    // The reason, "Error: ..." as the system words it, when it was not.
    std::string reason;
    explicit operator bool() const { return written; }
};

// An item's content as the vault holds it, valid while its row is read.
struct StoredContent {
    std::span<const unsigned char> content;
    // The `size` column: how many of the content's bytes are the item's.
    int64_t size = 0;
    std::string type;
    std::string checksum;
};

// Writes stored content back to `targetPath` as the item named `itemName`: a zip container is
// unpacked unless the target's name ends in ".zip", anything else is written as stored. What
// is written must match the item's checksum; it replaces the target (a read-only one too)
// only once it is complete, so a failure leaves the old file as it was. Anything but a
// regular file is never replaced.
ItemWrite writeContentToFile(const StoredContent& stored, std::string_view itemName, const std::string& targetPath,
                             Progress& progress, MissingFolders folders = MissingFolders::Fail,
                             FileAccess access = FileAccess::Normal);

// What reading an item's content back found wrong.
enum class ContentFault { None, Damaged, Checksum, Length, NoMemory };
// Unpacks stored content by the same rule as writeContentToFile and checks the item's file
// against its checksum and its length on disk when added, writing nothing.
ContentFault checkStoredContent(const StoredContent& stored, std::string_view itemName, int64_t regsize);
// The fault in words, as they follow an item's name: "its content does not match its checksum".
std::string contentFaultText(ContentFault fault);

}  // namespace arkelon
