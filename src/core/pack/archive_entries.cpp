/*
 * Turns untrusted archive entry names into target paths below a folder, or refuses them. Listing
 * and extraction are routed to the zip or rar reader by ArchiveKind, and each rar open code and
 * extract code is given its log text.
 */
#include "core/pack/archive_entries.h"

#include <cctype>

#include "core/common/path_rules.h"
#include "core/pack/rar_entries.h"
#include "core/pack/zip_entries.h"

namespace arkelon {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isDrive(std::string_view part) {
    return part.size() >= 2 && std::isalpha(static_cast<unsigned char>(part[0])) && part[1] == ':';
}

bool isDots(std::string_view part) { return part == "." || part == ".."; }

}  // namespace

std::string entryTargetPath(std::string_view entryName, bool keepFolders) {
    // A name starting with a separator is absolute and is refused.
    if (entryName.empty() || isSeparator(entryName.front())) return {};
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Both '/' and '\\' split parts. The loop runs one past the end so the last part is taken too:
    // "a\\b/c.txt" gives a, b, c.txt.
    for (size_t i = 0; i <= entryName.size(); ++i) {
        if (i < entryName.size() && !isSeparator(entryName[i])) continue;
        parts.push_back(entryName.substr(start, i - start));
        start = i + 1;
    }
    const std::string_view last = parts.back();
    // A trailing separator leaves an empty last part, so "a/" is refused, as is a first part such
    // as "C:" or "C:x".
    if (last.empty() || isDrive(parts.front())) return {};
    std::string relative;
    for (std::string_view part : parts) {
        if (isDots(part) || part.find('\0') != std::string_view::npos) return {};
        // Empty parts from doubled separators are dropped: "a//b" becomes "a/b".
        if (part.empty()) continue;
        relative += (relative.empty() ? "" : "/") + std::string(part);
    }
    // Without folders only the last part is kept: "x/y.txt" gives "y.txt"; with folders it stays
    // "x/y.txt".
    if (!keepFolders) return std::string(last);
    return relative;
}

ArchiveListing listArchive(ArchiveKind kind, const std::string& archivePath, const ListTick& tick) {
    // Any kind but Zip goes to the rar reader.
    return kind == ArchiveKind::Zip ? listZipEntries(archivePath, tick) : listRarEntries(archivePath, tick);
}

ExtractedEntry extractArchiveEntry(ArchiveKind kind, const std::string& archivePath, const std::string& entryName,
                                   const std::string& folder, std::vector<std::string>& madeFolders) {
    return kind == ArchiveKind::Zip ? extractZipEntry(archivePath, entryName, folder, madeFolders)
                                    : extractRarEntry(archivePath, entryName, folder, madeFolders);
}

std::string rarOpenText(RarOpenCode code) {
    switch (code) {
    case RarOpenCode::NoMemory: return "Not enough memory.     ";
    case RarOpenCode::BadHeader: return "Archive header broken.     ";
    case RarOpenCode::NotRar: return "Not a valid RAR archive.     ";
    case RarOpenCode::CannotOpen: return "Cannot open archive.     ";
    case RarOpenCode::Unknown: return "Unknown error.     ";
    case RarOpenCode::Ok: break;
    }
    // Ok has no text and gets an empty string.
    return {};
}

std::string extractText(ExtractCode code) {
    switch (code) {
    case ExtractCode::Crc: return "CRC error.     ";
    case ExtractCode::CreateFailed: return "File create error.     ";
    case ExtractCode::ReadFailed: return "Read error.     ";
    case ExtractCode::WriteFailed: return "Write error.     ";
    case ExtractCode::Unknown: return "Unknown error.     ";
    // No reader here can decrypt an entry, so no password could help.
    case ExtractCode::Encrypted: return "Encrypted entries can not be imported.     ";
    case ExtractCode::NotOpened: return "The archive can not be opened.     ";
    case ExtractCode::NotFound: return "The archive no longer holds it.     ";
    case ExtractCode::RefusedName: return "Its name would place it outside the folder it is extracted to.     ";
    case ExtractCode::NotRegular: return "It is a link or a special file, not a regular file.     ";
    case ExtractCode::Done: break;
    }
    // Done has no text and gets an empty string.
    return {};
}

}  // namespace arkelon
