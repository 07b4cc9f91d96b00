#pragma once
// Zip and rar archives as import sources: their entries listed, and one entry written as a
// regular file below a folder (Temp). Entry names are untrusted: a name that could leave the
// folder is refused, links are never written, encrypted entries and data whose CRC fails are
// never handed on, and a partial file is removed.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

enum class ArchiveKind { Zip, Rar };

struct ListedEntry {
    // As the archive stores it (UTF-8); the key that finds the entry again.
    std::string name;
    uint64_t index = 0;
    time_t modified = 0;
};

// The rar reader's open results, in the numbers the texts are kept under.
enum class RarOpenCode { Ok = 0, NoMemory = 11, BadHeader = 12, NotRar = 13, CannotOpen = 15, Unknown = 21 };

struct ArchiveListing {
    std::vector<ListedEntry> entries;
    RarOpenCode openCode = RarOpenCode::Ok;
    // Rar archives with encrypted headers list nothing.
    bool passwordProtected = false;
    // A zip that could not be read lists nothing: the zip library's words for why.
    std::string zipError;
};

// Told of each entry as it is read: its place (from 1) among `count` entries, folders included
// with an empty name.
using ListTick = std::function<void(size_t position, size_t count, const std::string& name)>;

// Folders are not listed; a zip that cannot be opened lists nothing and says why.
ArchiveListing listArchive(ArchiveKind kind, const std::string& archivePath, const ListTick& tick = {});

// Why an entry was not written, in the rar reader's processing numbers where it has one.
enum class ExtractCode {
    Done = 0,
    Crc = 12,
    CreateFailed = 16,
    ReadFailed = 18,
    WriteFailed = 19,
    Unknown = 21,
    Encrypted = 22,
    // Of our own: the archive did not open, no entry has the name, the name would leave the
    // folder, the entry is a link (or anything but a regular file).
    NotOpened = 100,
    NotFound,
    RefusedName,
    NotRegular,
};

struct ExtractedEntry {
    ExtractCode code = ExtractCode::Unknown;
    // The file written, below the folder.
    std::string path;
    // When the archive did not open: why (rar).
    RarOpenCode openCode = RarOpenCode::Ok;
};

// Writes the first entry named exactly `entryName` below `folder` (ending in "/"): a zip
// entry under its file name part, a rar entry under its path. Folders it had to make are
// added to `madeFolders`, outermost first.
ExtractedEntry extractArchiveEntry(ArchiveKind kind, const std::string& archivePath, const std::string& entryName,
                                   const std::string& folder, std::vector<std::string>& madeFolders);

// The path below the folder an entry is written to; empty when the name is refused: empty,
// ".", "..", absolute or drive-letter names, or any ".." or "." component. `keepFolders` keeps
// the entry's folders (rar); otherwise only its file name part counts (zip).
std::string entryTargetPath(std::string_view entryName, bool keepFolders);

// The texts for the codes, as the import log shows them; every code but Done has one.
std::string rarOpenText(RarOpenCode code);
std::string extractText(ExtractCode code);

}  // namespace arkelon
