// Zip archives as import sources, through libzip: entries found by index with their exact
// names, streamed to disk; libzip checks the CRC once the last byte is read.
#include <sys/stat.h>
#include <zip.h>

#include <memory>

#include "core/pack/archive_entries.h"
#include "core/pack/entry_file.h"
#include "core/pack/zip_archive.h"
#include "core/pack/zip_entries.h"

namespace arkelon {

namespace {

// zip_discard closes the archive without writing anything back, which fits archives opened
// read-only; ZipHandle releases each opened archive this way on every return path.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Closes an entry stream opened by zip_fopen_index when the stream's owner leaves scope, including
// early returns from the read loop.
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// Gives a null handle when the open fails; libzip's error code goes to `error` when one is passed,
// otherwise to a local that is dropped.
ZipHandle openZip(const std::string& path, int* error = nullptr) {
    readyZipLibrary();
    int ignored = 0;
    return ZipHandle(zip_open(path.c_str(), ZIP_RDONLY, error ? error : &ignored));
}

// The message is copied into the string before zip_error_fini releases the error's storage.
std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// A name ending in either slash counts as a folder; an empty name does not.
bool isFolderName(const char* name) {
    const std::string_view text(name);
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

// Unix links (and devices) carry their mode in the high half of the external attributes;
// some writers leave out the type bits of regular files.
bool isRegularEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Attributes that cannot be read make the entry count as not regular, so it is never
    // extracted.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // Entries written on other systems carry no Unix mode here, so they are taken as regular
    // files.
    if (system != ZIP_OPSYS_UNIX) return true;
    // With `attributes` 0x81A40000, for example, the mode is 0x81A4, a regular file.
    const unsigned mode = attributes >> 16;
    return (mode & S_IFMT) == 0 || S_ISREG(mode);
}

// Streams the entry in 64 KiB pieces into `target`; libzip reports a CRC mismatch through a failed
// read, which becomes ExtractCode::Crc, and any other read error becomes ReadFailed.
ExtractCode copyEntry(zip_t* archive, zip_uint64_t index, EntryFile& target) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) return ExtractCode::ReadFailed;
    std::vector<unsigned char> buffer(size_t{1} << 16);
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
        // End of data: libzip has checked the CRC by this point, so Done means the bytes matched.
        if (read == 0) return ExtractCode::Done;
        if (read < 0) {
            const int error = zip_error_code_zip(zip_file_get_error(file.get()));
            return error == ZIP_ER_CRC ? ExtractCode::Crc : ExtractCode::ReadFailed;
        }
        if (!target.write(buffer.data(), static_cast<size_t>(read))) return ExtractCode::WriteFailed;
    }
}

}  // namespace

// On an open failure the listing has no entries and carries libzip's error text; otherwise it
// keeps each named, non-folder entry whose stat succeeds, with its index and its modification time
// or 0 when unknown.
ArchiveListing listZipEntries(const std::string& archivePath, const ListTick& tick) {
    ArchiveListing listing;
    int error = 0;
    const ZipHandle archive = openZip(archivePath, &error);
    if (!archive) {
        listing.zipError = zipErrorText(error);
        return listing;
    }
    // A negative count, libzip's error value, leaves the loop without running.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        // The tick sees every index, skipped entries included, so for 3 entries it gets positions
        // 1, 2 and 3 of 3; folders and unnamed entries pass an empty name.
        if (tick) tick(index + 1, static_cast<size_t>(count), name && !isFolderName(name) ? name : "");
        zip_stat_t info;
        if (!name || isFolderName(name) || zip_stat_index(archive.get(), index, 0, &info) != 0) continue;
        listing.entries.push_back({name, index, (info.valid & ZIP_STAT_MTIME) ? info.mtime : 0});
    }
    return listing;
}

// Finds the entry by its exact, case-sensitive name, then rejects it in this order: not found,
// refused target name, not a regular file or unreadable stat, encrypted, target not created; the
// RAR code is always Ok here.
ExtractedEntry extractZipEntry(const std::string& archivePath, const std::string& entryName, const std::string& folder,
                               std::vector<std::string>& madeFolders) {
    ExtractedEntry extracted;
    const ZipHandle archive = openZip(archivePath);
    if (!archive) return {ExtractCode::NotOpened, {}, RarOpenCode::Ok};
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    zip_int64_t found = -1;
    // Stops at the first match, so of two entries with the same name only the first is extracted.
    for (zip_int64_t i = 0; i < count && found < 0; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name && entryName == name) found = i;
    }
    if (found < 0) return {ExtractCode::NotFound, {}, RarOpenCode::Ok};
    const auto index = static_cast<zip_uint64_t>(found);
    const std::string relative = entryTargetPath(entryName, false);
    zip_stat_t info;
    // An empty relative path means entryTargetPath would not place the entry in the folder.
    if (relative.empty()) return {ExtractCode::RefusedName, {}, RarOpenCode::Ok};
    if (!isRegularEntry(archive.get(), index) || zip_stat_index(archive.get(), index, 0, &info) != 0)
        return {ExtractCode::NotRegular, {}, RarOpenCode::Ok};
    // Encryption is refused only when libzip reports the method; an unreported method goes on to
    // the copy.
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
        return {ExtractCode::Encrypted, {}, RarOpenCode::Ok};
    // The target file is made only after every check passed, so a rejected entry leaves nothing on
    // disk.
    EntryFile target(folder, relative, madeFolders);
    if (!target.opened()) return {ExtractCode::CreateFailed, {}, RarOpenCode::Ok};
    extracted.code = copyEntry(archive.get(), index, target);
    // finish receives the entry's modification time, or 0 when the archive has none; its failure
    // turns a good copy into WriteFailed.
    if (extracted.code == ExtractCode::Done &&
        !target.finish((info.valid & ZIP_STAT_MTIME) ? info.mtime : 0))
        extracted.code = ExtractCode::WriteFailed;
    // The path is filled in only for a complete extraction.
    if (extracted.code == ExtractCode::Done) extracted.path = target.path();
    return extracted;
}

}  // namespace arkelon
