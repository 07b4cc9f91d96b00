// Rar archives as import sources, through libarchive's rar readers only. What libarchive does
// not say (encrypted rar 5 entries, the CRC of stored entries, rar 5 links) comes from our
// own walk of the headers. libarchive's own extraction is never used: it follows links.
#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/pack/entry_file.h"
#include "core/pack/rar_entries.h"
#include "core/pack/rar_layout.h"

namespace arkelon {

namespace {

// Lets ArchiveHandle free the libarchive reader with archive_read_free when it goes out of scope,
// so every return path below releases it.
struct ArchiveCloser {
    void operator()(archive* handle) const { archive_read_free(handle); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

// Carries the reader together with why opening failed. A failed open still returns the handle, so
// callers must check code before using it.
struct OpenedRar {
    ArchiveHandle handle;
    RarOpenCode code = RarOpenCode::Ok;
};

OpenedRar openRar(const std::string& path) {
    OpenedRar opened{ArchiveHandle(archive_read_new()), RarOpenCode::Ok};
    // archive_read_new returns null when it cannot allocate, which is reported as NoMemory with no
    // handle.
    if (!opened.handle) return {nullptr, RarOpenCode::NoMemory};
    // Only the two rar formats are enabled, so any other kind of archive fails to open here rather
    // than being read.
    archive_read_support_format_rar(opened.handle.get());
    archive_read_support_format_rar5(opened.handle.get());
    // Opens with 64 KiB blocks (1 << 16). On failure the errno picks the code: ENOMEM gives
    // NoMemory, EILSEQ gives NotRar and anything else gives CannotOpen.
    if (archive_read_open_filename(opened.handle.get(), path.c_str(), 1 << 16) != ARCHIVE_OK) {
        const int error = archive_errno(opened.handle.get());
        opened.code = error == ENOMEM   ? RarOpenCode::NoMemory
                      : error == EILSEQ ? RarOpenCode::NotRar
                                        : RarOpenCode::CannotOpen;
    }
    return opened;
}

// The error string may be missing (a truncated archive).
std::string errorText(archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? text : "";
}

// Sorts a failed read by its message alone. Text containing "CRC" or "Checksum" counts as a
// checksum error; anything else, including a missing message, counts as ReadFailed.
ExtractCode readFailure(archive* handle) {
    const std::string text = errorText(handle);
    return text.find("CRC") != std::string::npos || text.find("Checksum") != std::string::npos
               ? ExtractCode::Crc
               : ExtractCode::ReadFailed;
}

// Prefers the UTF-8 form of the path and falls back to the raw one. The result can still be null,
// and callers then skip the entry.
const char* entryName(archive_entry* entry) {
    const char* name = archive_entry_pathname_utf8(entry);
    return name ? name : archive_entry_pathname(entry);
}

// header is null when our own walk found fewer file headers than libarchive lists; then
// libarchive's file type decides alone.
bool isFolder(archive_entry* entry, const RarFileHeader* header) {
    return archive_entry_filetype(entry) == AE_IFDIR || (header && header->folder);
}

// Streams the current entry's data in 64 KiB pieces into target until libarchive reports the end
// of data (0) or an error (negative).
ExtractCode copyData(archive* handle, EntryFile& target) {
    std::vector<unsigned char> buffer(size_t{1} << 16);
    for (;;) {
        const la_ssize_t read = archive_read_data(handle, buffer.data(), buffer.size());
        if (read == 0) return ExtractCode::Done;
        if (read < 0) return readFailure(handle);
        if (!target.write(buffer.data(), static_cast<size_t>(read))) return ExtractCode::WriteFailed;
    }
}

// The checks run in the order name, type, encryption, so nothing is created on disk for a refused,
// non-regular or encrypted entry. written is set only once the whole entry is on disk.
ExtractCode writeEntry(archive* handle, archive_entry* entry, const RarFileHeader* header, const std::string& name,
                       const std::string& folder, std::vector<std::string>& madeFolders, std::string& written) {
    const std::string relative = entryTargetPath(name, true);
    if (relative.empty()) return ExtractCode::RefusedName;
    // Hard links, symbolic links and anything but a plain file are refused, whichever source
    // reports them, so no link is ever made.
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) || (header && header->link))
        return ExtractCode::NotRegular;
    if (archive_entry_is_data_encrypted(entry) == 1 || (header && header->encrypted)) return ExtractCode::Encrypted;
    EntryFile target(folder, relative, madeFolders);
    if (!target.opened()) return ExtractCode::CreateFailed;
    ExtractCode code = copyData(handle, target);
    // libarchive checks the CRC of packed data only.
    if (code == ExtractCode::Done && header && header->hasCrc && target.crc() != header->crc) code = ExtractCode::Crc;
    // finish receives the entry's mtime, and a failure there still counts as a write failure.
    if (code == ExtractCode::Done && !target.finish(archive_entry_mtime(entry))) code = ExtractCode::WriteFailed;
    if (code == ExtractCode::Done) written = target.path();
    return code;
}

}  // namespace

// Lists the non-folder entries together with their index n. extractRarEntry counts entries the
// same way, so both walks agree on positions.
ArchiveListing listRarEntries(const std::string& archivePath, const ListTick& tick) {
    ArchiveListing listing;
    OpenedRar rar = openRar(archivePath);
    if (rar.code != RarOpenCode::Ok) {
        listing.openCode = rar.code;
        return listing;
    }
    // The file is read a second time by our own walk. Its files vector lines up with libarchive's
    // entries by position.
    const RarLayout layout = readRarLayout(archivePath);
    // Encrypted headers give an empty listing that is marked as password protected.
    if (layout.headersEncrypted) {
        listing.passwordProtected = true;
        return listing;
    }
    archive_entry* entry = nullptr;
    for (size_t n = 0;; ++n) {
        const int next = archive_read_next_header(rar.handle.get(), &entry);
        if (next == ARCHIVE_EOF) break;
        // Warnings are accepted. A failure on the very first header marks the archive as bad
        // (BadHeader); a later failure just ends the listing with what was gathered so far.
        if (next < ARCHIVE_WARN) {
            if (n == 0) listing.openCode = RarOpenCode::BadHeader;
            break;
        }
        const RarFileHeader* header = n < layout.files.size() ? &layout.files[n] : nullptr;
        const char* name = entryName(entry);
        const bool listed = name && !isFolder(entry, header);
        // The total passed to tick is our walk's count of file headers. Folders tick with an empty
        // name, so progress still advances for them.
        if (tick) tick(n + 1, layout.files.size(), listed ? name : "");
        if (listed)
            listing.entries.push_back({name, n, archive_entry_mtime(entry)});
        // Skipping the data is needed to reach the next header, and a failed skip ends the
        // listing.
        if (archive_read_data_skip(rar.handle.get()) < ARCHIVE_WARN) break;
    }
    return listing;
}

// Extracts the first non-folder entry whose name equals wanted exactly. Later entries with the
// same name are never reached.
ExtractedEntry extractRarEntry(const std::string& archivePath, const std::string& wanted,
                               const std::string& folder, std::vector<std::string>& madeFolders) {
    OpenedRar rar = openRar(archivePath);
    if (rar.code != RarOpenCode::Ok) return {ExtractCode::NotOpened, {}, rar.code};
    const RarLayout layout = readRarLayout(archivePath);
    if (layout.headersEncrypted) return {ExtractCode::Encrypted, {}, RarOpenCode::Ok};
    archive_entry* entry = nullptr;
    for (size_t n = 0;; ++n) {
        const int next = archive_read_next_header(rar.handle.get(), &entry);
        // Reaching the end without a match means the name is not in the archive.
        if (next == ARCHIVE_EOF) return {ExtractCode::NotFound, {}, RarOpenCode::Ok};
        // As in the listing, a failure on the first header counts as a bad archive; later failures
        // are classified by their error text.
        if (next < ARCHIVE_WARN)
            return n == 0 ? ExtractedEntry{ExtractCode::NotOpened, {}, RarOpenCode::BadHeader}
                          : ExtractedEntry{readFailure(rar.handle.get()), {}, RarOpenCode::Ok};
        const RarFileHeader* header = n < layout.files.size() ? &layout.files[n] : nullptr;
        const char* name = entryName(entry);
        if (name && wanted == name && !isFolder(entry, header)) {
            ExtractedEntry extracted;
            extracted.code = writeEntry(rar.handle.get(), entry, header, name, folder, madeFolders, extracted.path);
            return extracted;
        }
        if (archive_read_data_skip(rar.handle.get()) < ARCHIVE_WARN)
            return {readFailure(rar.handle.get()), {}, RarOpenCode::Ok};
    }
}

}  // namespace arkelon
