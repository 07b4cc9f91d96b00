/*
 * Turns a file into an item's columns and turns an item's content back into a file. pack opens and
 * checks the file, then chooses one of four paths: an empty item, a stored copy, a zip built in
 * memory from a per-thread scratch buffer, or, for compressible files over 16 MiB, the piecewise
 * path of big_file.h. Each path computes the checksum before it packs anything, so the skip test
 * can drop the file early. writeContentToFile and checkStoredContent cut the content to the size
 * column, unzip "zip" items when needed, and compare the unzipped file with the stored checksum
 * before anything is written or accepted. Report and Waiting send status text and the wait cursor
 * to an optional Progress.
 */
#include "core/pack/packing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>

#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/common/reason.h"
#include "core/common/scratch_buffer.h"
#include "core/pack/big_file.h"
#include "core/pack/checksum.h"
#include "core/pack/compression_filters.h"
#include "core/pack/zip_archive.h"
#include "core/ports/progress.h"

namespace arkelon {

namespace {

// Where packing shows its work: null for the silent runs.
struct Report {
    Progress* progress = nullptr;

    void status(std::string_view text) const {
        if (!progress) return;
        progress->setStatus(text);
        // The repaint makes the text show at once, before the thread goes on to compress.
        progress->repaint();
    }
    void waitCursor(bool waiting) const {
        if (progress) progress->setWaitCursor(waiting);
    }
};

// A refusal carries no content, a readError of 0 and no skipped checksum.
PackResult refused(std::string headline, std::string detail = {}) {
    return {std::nullopt, {std::move(headline), std::move(detail)}, 0, std::nullopt};
}

ScratchBuffer& readScratch() {
    // Kept per thread so parallel workers never share it; trimPackingScratch gives its memory
    // back.
    thread_local ScratchBuffer scratch;
    return scratch;
}

PackResult unreadable(const std::string& name, int error) {
    PackResult result = refused("Unable to read file: " + name + ".", systemErrorText(error));
    // readError lets callers tell a file that could not be read from other refusals.
    result.readError = error;
    return result;
}

PackResult tooLarge(const std::string& name) {
    return refused("File is too large: " + name + ".\n" + std::string(kItemLimitText));
}

// Shows the wait cursor while it lives.
class Waiting {
public:
    explicit Waiting(const Report& report) : report_(report) { report_.waitCursor(true); }
    ~Waiting() { report_.waitCursor(false); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    const Report& report_;
};

bool fileLooksIncompressible(int fd, uint64_t size) {
    thread_local unsigned char sample[kProbeSampleSize];
    return looksIncompressible(size, [&](uint64_t offset) -> const unsigned char* {
        // pread leaves the descriptor's offset where it was; a read shorter than one sample yields
        // null, never a partly filled sample.
        return ::pread(fd, sample, kProbeSampleSize, static_cast<off_t>(offset)) == static_cast<ssize_t>(kProbeSampleSize)
                   ? sample
                   : nullptr;
    });
}

// A compressible file too big to read whole: only its deflated copy is kept, and only when
// it shrinks.
PackResult packBigFile(const FileForReading& file, const std::string& name, const Report& report,
                       const SkipChecksum& skip) {
    const Waiting waiting(report);
    const int fd = file.fd.get();
    const auto size = static_cast<uint64_t>(file.info.st_size);
    // The first pass only checksums the file and keeps none of its bytes.
    const PiecesCrc read = crcInPieces(fd, size);
    if (read.error != 0) return unreadable(name, read.error);
    PackedFile packed;
    packed.regsize = file.info.st_size;
    packed.checksum = checksumText(0, read.crc);
    // The skip test runs before any archive memory is reserved.
    if (skip && skip(packed.checksum)) return {std::nullopt, {}, 0, packed.checksum};

    std::optional<ByteBuffer> buffer = bigArchiveBuffer(name, size);
    if (!buffer) return refused("Unable to allocate memory: " + name + ".");
    report.status("Compressing " + name);
    Deflated deflated;
    // When the file looks incompressible, `deflated` keeps its defaults (no error, no length), so
    // archiveBigFile stores the file by reading it again from fd.
    if (!fileLooksIncompressible(fd, size)) deflated = deflateInPieces(fd, size, *buffer, entryDataOffset(name));
    const BigArchive archive =
        deflated.error != 0 || (deflated.length && deflated.crc != read.crc)
            ? BigArchive{deflated.error != 0 ? deflated.error : kFileChanged, std::nullopt}
            : archiveBigFile({name, file.info.st_mtime, read.crc, size, deflated.length, fd}, std::move(*buffer));
    // The status line is cleared before any of the returns below.
    report.status("");
    if (archive.error == kFileChanged) return refused("Unable to add: " + name + ".", std::string(kFileChangedText));
    if (archive.error != 0) return unreadable(name, archive.error);
    if (!archive.bytes) return refused("Unable to compress: " + name + ".");
    // The size passed the limit at the start, but a stored entry adds zip headers on top of it.
    if (static_cast<int64_t>(archive.bytes->size()) > kMaxItemBytes) return tooLarge(name);
    packed.content = std::move(*archive.bytes);
    packed.type = "zip";
    return {std::move(packed), {}, 0, std::nullopt};
}

// An empty file kept as an item: an archive with one empty entry when its name is compressed.
PackResult packEmpty(const std::string& path, const std::string& name, bool compress, time_t modified) {
    PackedFile packed;
    packed.checksum = "0";
    // Compressed or not, the checksum is "0" and regsize stays 0.
    packed.type = compress ? "zip" : storedType(path);
    if (compress) {
        std::optional<ByteBuffer> archive = zipSingleEntry(name, {}, 0, modified);
        if (!archive) return refused("Unable to compress: " + name + ".");
        packed.content = std::move(*archive);
    }
    return {std::move(packed), {}, 0, std::nullopt};
}

PackResult pack(const std::string& path, const std::vector<std::string>& userFilters, const Report& report,
                const SkipChecksum& skip, EmptyFiles empty) {
    const std::string name = shortName(path);
    // The name column and the archive entry hold UTF-8 text: other bytes would come back as
    // another name, which restores to another place.
    if (!isValidUtf8(path))
        return refused("Unable to add: " + name + ".\nIts name is not valid UTF-8 text; rename the file first.");
    const FileForReading file = openForReading(path);
    if (!file.fd.valid()) return unreadable(name, file.error);
    const struct stat& info = file.info;
    const int64_t length = info.st_size;
    const bool compress = isCompressible(name, userFilters);
    // Empty files are handled before the size checks: they are either kept through packEmpty or
    // refused, depending on `empty`.
    if (length < 1 && empty == EmptyFiles::Stored) return packEmpty(path, name, compress, info.st_mtime);
    if (length < 1) return refused("File is empty: " + name + ".");
    if (length > kMaxItemBytes) return tooLarge(name);
    const auto size = static_cast<size_t>(length);
    // Big files turn off here, before any buffer for the whole file is allocated.
    if (compress && length > kBigFileBytes) return packBigFile(file, name, report, skip);

    const Waiting waiting(report);
    PackedFile packed;
    unsigned char* buffer = nullptr;
    try {
        if (compress) {
            // The archive is built from this buffer and then it is free again.
            buffer = readScratch().reserve(size);
        } else {
            packed.content.resize(size);
            buffer = packed.content.data();
        }
    } catch (const std::bad_alloc&) {
        buffer = nullptr;
    }
    if (!buffer) return refused("Unable to allocate memory: " + name + ".");
    // The file may have changed since it was opened, so from here on only `got` counts. A file
    // that is now empty is refused even with EmptyFiles::Stored.
    const int64_t got = readUpTo(file.fd.get(), buffer, size);
    if (got < 1) {
        // errno is saved before the refusal text is built.
        const int error = errno;
        return got < 0 ? unreadable(name, error) : refused("File is empty: " + name + ".");
    }
    const std::span<const unsigned char> bytes(buffer, static_cast<size_t>(got));
    const uint32_t crc = crc32Of(bytes);
    // This is the count of bytes read, not st_size as in packBigFile.
    packed.regsize = got;
    packed.checksum = checksumText(0, crc);
    if (skip && skip(packed.checksum)) return {std::nullopt, {}, 0, packed.checksum};

    if (!compress) {
        // Shrinks the content when fewer bytes were read than the size gave room for.
        packed.content.resize(bytes.size());
        packed.type = storedType(path);
        return {std::move(packed), {}, 0, std::nullopt};
    }

    report.status("Compressing " + name);
    std::optional<ByteBuffer> archive;
    try {
        archive = zipSingleEntry(name, bytes, crc, info.st_mtime);
    } catch (const std::bad_alloc&) {
        // Running out of memory while zipping becomes a refusal, the same as a failed zip.
        archive.reset();
    }
    report.status("");
    if (!archive) return refused("Unable to compress: " + name + ".");
    // Data that does not shrink is stored in the archive, which adds its headers.
    if (static_cast<int64_t>(archive->size()) > kMaxItemBytes) return tooLarge(name);
    packed.content = std::move(*archive);
    packed.type = "zip";
    return {std::move(packed), {}, 0, std::nullopt};
}

constexpr std::string_view kDamagedItem = "Error: The item's content is damaged";

// A size beyond the stored bytes would read past them.
std::span<const unsigned char> itemBytes(const StoredContent& stored) {
    // A negative size gives no bytes; a size of 10 over 6 stored bytes gives 6.
    return stored.content.first(stored.size < 0 ? 0 : std::min(static_cast<size_t>(stored.size), stored.content.size()));
}

// Zip files are never compressed: a "zip" item of another name is a container, and its
// checksum is that of the file inside, which is unpacked to be checked even when the
// container itself is what gets written.
bool isContainer(const StoredContent& stored, std::string_view itemName) {
    // An item "notes.txt" of type "zip" is a container; "backup.ZIP" is not, because the case is
    // ignored.
    return stored.type == "zip" && !endsWithNoCase(itemName, ".zip");
}

bool matchesChecksum(std::span<const unsigned char> file, const std::string& checksum) {
    // "0" stands for a checksum that was never known.
    return checksum == "0" || checksumText(0, crc32Of(file)) == checksum;
}

ItemWrite failedWrite(std::string reason) { return {false, std::move(reason)}; }

// Writes `bytes` once `file`, the item's file as it was added, matches its checksum.
ItemWrite writeChecked(std::span<const unsigned char> file, const std::string& checksum,
                       std::span<const unsigned char> bytes, const std::string& targetPath, MissingFolders folders,
                       FileAccess access) {
    // The check comes first, so damaged content never replaces the target.
    if (!matchesChecksum(file, checksum)) return failedWrite(std::string(kDamagedItem));
    const int error = writeFileOut(targetPath, bytes, folders, access);
    return error == 0 ? ItemWrite{true, {}} : failedWrite(systemErrorText(error));
}

}  // namespace

void trimPackingScratch(size_t keep) {
    readScratch().trim(keep);
    // Both this thread's read buffer and the zip buffers are trimmed.
    trimZipScratch(keep);
}

uint64_t packingPeakBytes(uint64_t size, bool compressible) {
    if (!compressible) return size;
    // A 100 MiB compressible file gives 164 MiB and a 10 MiB one gives 20 MiB; exactly 16 MiB is
    // not over kBigFileBytes and gives 32 MiB, which matches the test pack uses.
    if (size > static_cast<uint64_t>(kBigFileBytes)) return size + kPiecesInFlightBytes;
    return 2 * size;
}

std::string shortName(std::string_view path) { return std::string(fileNamePart(path)); }

std::string storedType(std::string_view path) {
    const std::string_view name = fileNamePart(path);
    const size_t dot = name.rfind('.');
    // "a.tar.gz" gives "gz" and "README" gives "". Only the name part is searched, so a dot in a
    // folder name never counts.
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

PackResult packFileOrReason(const std::string& path, const std::vector<std::string>& userFilters,
                            Progress* progress, const SkipChecksum& skip, EmptyFiles empty) {
    return pack(path, userFilters, Report{progress}, skip, empty);
}

std::optional<PackedFile> packFileSilently(const std::string& path, const std::vector<std::string>& userFilters) {
    // Runs without progress and without a skip test, refuses empty files, and drops the reason for
    // any refusal.
    return pack(path, userFilters, Report{}, {}, EmptyFiles::Refused).packed;
}

ItemWrite writeContentToFile(const StoredContent& stored, std::string_view itemName, const std::string& targetPath,
                             Progress& progress, MissingFolders folders, FileAccess access) {
    const std::span<const unsigned char> content = itemBytes(stored);
    // `unpack` depends on the target's name and `container` on the item's name. For an item
    // "a.txt" of type "zip", the target "a.txt" is unzipped, while the target "a.zip" gets the
    // archive as stored but is still unzipped so it can be checked.
    const bool unpack = stored.type == "zip" && !endsWithNoCase(targetPath, ".zip");
    const bool container = isContainer(stored, itemName);
    // Here the checksum covers the stored bytes themselves, which are also what gets written.
    if (!unpack && !container) return writeChecked(content, stored.checksum, content, targetPath, folders, access);
    std::optional<ExtractingStatus> status;
    // The extracting status is shown only when the unzipped bytes are what gets written.
    if (unpack) status.emplace(progress, targetPath);
    const UnzippedEntry entry = unzipEntry(content, shortName(itemName));
    switch (entry.result) {
    case UnzipResult::Done:
        // The checksum is always checked against the unzipped file; what is written is that file
        // or the whole container.
        return writeChecked(entry.bytes, stored.checksum, unpack ? entry.bytes : content, targetPath, folders,
                            access);
    case UnzipResult::NoMemory: return failedWrite(systemErrorText(ENOMEM));
    case UnzipResult::Damaged: break;
    }
    return failedWrite(std::string(kDamagedItem));
}

ContentFault checkStoredContent(const StoredContent& stored, std::string_view itemName, int64_t regsize) {
    const std::span<const unsigned char> content = itemBytes(stored);
    // itemBytes cuts an oversized `size` down, so that case is found here and counted as damage.
    if (stored.size > static_cast<int64_t>(stored.content.size())) return ContentFault::Damaged;
    UnzippedEntry entry;
    std::span<const unsigned char> file = content;
    if (isContainer(stored, itemName)) {
        entry = unzipEntry(content, shortName(itemName));
        if (entry.result == UnzipResult::NoMemory) return ContentFault::NoMemory;
        if (entry.result != UnzipResult::Done) return ContentFault::Damaged;
        file = entry.bytes;
    }
    if (!matchesChecksum(file, stored.checksum)) return ContentFault::Checksum;
    // A container's length is that of its unzipped file, e.g. the regsize of the original file and
    // not the archive's size.
    if (static_cast<int64_t>(file.size()) != regsize) return ContentFault::Length;
    return ContentFault::None;
}

std::string contentFaultText(ContentFault fault) {
    switch (fault) {
        case ContentFault::Damaged: return "its content is damaged and does not unpack";
        case ContentFault::Checksum: return "its content does not match its checksum";
        case ContentFault::Length: return "its content is not as long as its file was";
        case ContentFault::NoMemory: return "there is not enough memory to unpack it";
        case ContentFault::None: break;
    }
    // ContentFault::None gives an empty text.
    return {};
}

}  // namespace arkelon
