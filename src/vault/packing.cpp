/*
 * Packs a file from disk into the form a vault row stores, and writes a stored item back to disk.
 * pack checks the name, the size and readability, reads the bytes, takes their CRC-32, and either
 * keeps them as they are or wraps them in a single-entry zip archive as the compression filters
 * decide. The three packFile entry points differ only in where errors and progress go.
 * writeItemToFile reads a row back and unpacks zip content unless the target itself ends in .zip.
 */
#include "vault/packing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "common/file_bytes.h"
#include "common/path_rules.h"
#include "common/scratch_buffer.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "vault/checksum.h"
#include "vault/compression_filters.h"
#include "vault/item_key.h"
#include "vault/statement.h"
#include "vault/zip_archive.h"

namespace arkelon {

namespace {

// Where packing reports: both null for the silent runs.
struct Report {
    // With a member left null, the reports that use it do nothing.
    Prompts* prompts = nullptr;
    Progress* progress = nullptr;

    void error(const std::string& text) const {
        if (prompts) showError(*prompts, text);
    }
    void status(std::string_view text) const {
        if (!progress) return;
        progress->setStatus(text);
        progress->repaint();
    }
    void waitCursor(bool waiting) const {
        if (progress) progress->setWaitCursor(waiting);
    }
};

class FileHandle {
public:
    // A failed open leaves fd_ at -1, which pack checks through fd().
    explicit FileHandle(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads up to `size` bytes; the count read, or -1 with errno set.
int64_t readUpTo(int fd, unsigned char* into, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        // An interrupted read is retried, and end of file stops early, so a file that shrinks
        // while being read gives fewer bytes.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

std::string tooLargeText(const std::string& name) {
    return "File is too large: " + name + ".     \nA vault item holds at most 1000000000 bytes.     ";
}

std::optional<PackedFile> pack(const std::string& path, const std::vector<std::string>& userFilters,
                               const Report& report) {
    const std::string name = shortName(path);
    // The name column and the archive entry hold UTF-8 text: other bytes would come back as
    // another name, which restores to another place.
    if (!isValidUtf8(path)) {
        report.error("Unable to add: " + name + ".     \nIts name is not valid UTF-8 text; rename the file first.     ");
        return std::nullopt;
    }
    FileHandle file(path);
    struct stat info {};
    // errno comes from whichever of open and fstat failed and goes into the message.
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) {
        report.error("Unable to read file: " + name + ".     \n" + systemErrorText(errno));
        return std::nullopt;
    }
    const int64_t length = info.st_size;
    // A zero-length file is refused before any buffer is allocated.
    if (length < 1) {
        report.error("File is empty: " + name + ".     ");
        return std::nullopt;
    }
    if (length > kMaxItemBytes) {
        report.error(tooLargeText(name));
        return std::nullopt;
    }
    const auto size = static_cast<size_t>(length);
    const bool compress = isCompressible(name, userFilters);

    report.waitCursor(true);
    PackedFile packed;
    unsigned char* buffer = nullptr;
    try {
        // Bytes to compress go into a per-thread scratch buffer reused across calls. Other bytes
        // are read straight into packed.content, so they need no copy.
        if (compress) {
            // The archive is built from this buffer and then it is free again.
            thread_local ScratchBuffer scratch;
            buffer = scratch.reserve(size);
        } else {
            packed.content.resize(size);
            buffer = packed.content.data();
        }
    } catch (const std::bad_alloc&) {
        buffer = nullptr;
    }
    if (!buffer) {
        report.error("Unable to allocate memory: " + name + ".     ");
        report.waitCursor(false);
        return std::nullopt;
    }
    const int64_t got = readUpTo(file.fd(), buffer, size);
    // Reading nothing means the file became empty after fstat; a short read is accepted, and got
    // is what counts from here on.
    if (got < 1) {
        report.error(got < 0 ? "Unable to read file: " + name + ".     \n" + systemErrorText(errno)
                             : "File is empty: " + name + ".     ");
        report.waitCursor(false);
        return std::nullopt;
    }
    const std::span<const unsigned char> bytes(buffer, static_cast<size_t>(got));
    const uint32_t crc = crc32Of(bytes);
    // Size and checksum describe the bytes actually read, not the size that stat reported.
    packed.regsize = got;
    packed.checksum = checksumText(0, crc);

    if (!compress) {
        // The content shrinks to what was read: stat 100, read 60, gives 60 stored bytes.
        packed.content.resize(bytes.size());
        packed.type = storedType(path);
        report.waitCursor(false);
        return packed;
    }

    report.status("Compressing " + name);
    std::optional<std::vector<unsigned char>> archive;
    try {
        // The archive entry takes the file's short name, the CRC already computed and the file's
        // modification time.
        archive = zipSingleEntry(name, bytes, crc, info.st_mtime);
    } catch (const std::bad_alloc&) {
        archive.reset();
    }
    report.status("");
    report.waitCursor(false);
    if (!archive) {
        report.error("Unable to compress: " + name + ".     ");
        return std::nullopt;
    }
    // Data that does not shrink is stored in the archive, which adds its headers.
    if (static_cast<int64_t>(archive->size()) > kMaxItemBytes) {
        // Wrapping can push an archive over the limit even when the file itself was within it.
        report.error(tooLargeText(name));
        return std::nullopt;
    }
    packed.content = std::move(*archive);
    // Type "zip" is what makes writeItemToFile extract the content again.
    packed.type = "zip";
    return packed;
}

// Removes the target, read-only or not; a failure shows later when it is written.
void removeTarget(const std::string& path) {
    // lstat means a symlink itself is removed, not the file it points to. A regular file first
    // gets its owner write bit.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    if (S_ISREG(info.st_mode)) ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR);
    ::unlink(path.c_str());
}

}  // namespace

std::string shortName(std::string_view path) { return std::string(fileNamePart(path)); }

// "/x/report.tar.gz" gives "gz" and "/x/README" gives "". Dots in folder names are ignored because
// only the file name is searched.
std::string storedType(std::string_view path) {
    const std::string_view name = fileNamePart(path);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::optional<PackedFile> packFile(const std::string& path, const std::vector<std::string>& userFilters,
                                   Prompts& prompts) {
    return pack(path, userFilters, Report{&prompts, nullptr});
}

std::optional<PackedFile> packFile(const std::string& path, const std::vector<std::string>& userFilters,
                                   Prompts& prompts, Progress& progress) {
    return pack(path, userFilters, Report{&prompts, &progress});
}

std::optional<PackedFile> packFileSilently(const std::string& path, const std::vector<std::string>& userFilters) {
    return pack(path, userFilters, Report{});
}

bool writeItemToFile(sqlite3* db, const ItemKey& key, const std::string& targetPath, Progress& progress) {
    Statement select(db, "select content, size, type from vault where name=? and revision=?");
    select.bind(key.name).bind(key.revision);
    // Without a matching row nothing is written and the target is left as it is.
    if (!select.nextRow(3)) return false;
    const std::span<const unsigned char> blob = select.blob(0);
    // A size beyond the stored bytes would read past them.
    const int64_t size = select.integer(1);
    const std::span<const unsigned char> content =
        blob.first(size < 0 ? 0 : std::min(static_cast<size_t>(size), blob.size()));
    // The old target goes first, so an existing read-only file does not block the write.
    removeTarget(targetPath);
    // A target ending in ".zip", in any case, receives the archive itself. Any other target
    // receives the entry named after the item's short name.
    if (select.text(2) == "zip" && !endsWith(asciiLower(targetPath), ".zip")) {
        return extractZipEntryFromMemory(content, shortName(key.name), targetPath, progress);
    }
    return writeFileBytes(targetPath, content);
}

}  // namespace arkelon
