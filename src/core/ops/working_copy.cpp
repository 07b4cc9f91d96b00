/*
 * Keeps a record file for each working copy in the Edit folder, under the same name in the
 * .origins subfolder. Each record holds three NUL-ended texts: the vault identity, the item name
 * and the content checksum. recordWorkingCopy and markSynchronized write records. recordedCopy
 * reads one back and rebuilds the copy's path as Edit folder plus the record's name. holdsChanges
 * compares a copy's present checksum with its record, cameFrom matches a record to a vault through
 * vaultIdentity, and emptyEditFolder uses both to clear Edit while keeping changed copies and
 * their records.
 */
#include "core/ops/working_copy.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <span>

#include "core/common/absolute_path.h"
#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"
#include "core/pack/checksum.h"

namespace arkelon {

namespace fs = std::filesystem;

namespace {

// Records live in a folder of their own below Edit, one file per copy under the copy's own
// name, so no item's file name can be taken for a record. Emptying Edit leaves folders alone.
std::string recordsFolder(const std::string& editFolder) { return editFolder + ".origins/"; }

// Three texts, each ended by a NUL: no path holds one.
std::string recordText(const WorkingCopy& copy) {
    std::string text;
    for (const std::string* field : {&copy.vault, &copy.item, &copy.checksum}) {
        text += *field;
        text += '\0';
    }
    return text;
}

std::optional<WorkingCopy> parseRecord(const std::string& text, std::string path) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    // A record needs exactly three fields, nothing after the last NUL, and a vault and item that
    // are not empty: "v\0i\0c\0" parses, "v\0i\0c" does not. The checksum may be empty.
    if (fields.size() != 3 || start != text.size() || fields[0].empty() || fields[1].empty()) return std::nullopt;
    return WorkingCopy{std::move(path), fields[0], fields[1], fields[2]};
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    // A link is removed as a link; a read-only copy is removed all the same.
    if (fs::is_regular_file(fs::symlink_status(path, ignored)))
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, ignored);
    fs::remove(path, ignored);
}

std::vector<WorkingCopy> recordedCopies(const std::string& editFolder) {
    std::vector<WorkingCopy> copies;
    std::error_code error;
    // A records folder that is missing or unreadable yields no copies. Names without a readable,
    // valid record are skipped, and the rest are sorted by path.
    for (fs::directory_iterator it(recordsFolder(editFolder), error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (auto copy = recordedCopy(editFolder, it->path().filename().string())) copies.push_back(std::move(*copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const WorkingCopy& a, const WorkingCopy& b) { return a.path < b.path; });
    return copies;
}

}  // namespace

std::string vaultIdentity(const std::string& vaultPath) {
    std::error_code failed;
    // weakly_canonical resolves links and dots in the part of the path that exists. If it fails,
    // the plain absolute path is used instead.
    const fs::path resolved = fs::weakly_canonical(absolutePath(vaultPath), failed);
    return failed ? absolutePath(vaultPath) : resolved.string();
}

int recordWorkingCopy(const std::string& editFolder, const WorkingCopy& copy) {
    const std::string text = recordText(copy);
    const auto bytes = std::as_bytes(std::span(text));
    // The record takes the copy's file name, so writing it again for the same copy replaces the
    // old one.
    return writeFileOut(recordsFolder(editFolder) + fs::path(copy.path).filename().string(),
                        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                        MissingFolders::Create);
}

std::optional<WorkingCopy> recordedCopy(const std::string& editFolder, const std::string& fileName) {
    const auto text = readFileText(recordsFolder(editFolder) + fileName);
    if (!text) return std::nullopt;
    return parseRecord(*text, editFolder + fileName);
}

bool holdsChanges(const WorkingCopy& copy) {
    const FileCrc now = fileChecksum(copy.path);
    // An unreadable copy, or a checksum of zero, counts as holding no changes.
    if (now.error != 0 || now.crc == 0) return false;
    return checksumText(now) != copy.checksum;
}

bool cameFrom(const WorkingCopy& copy, const std::string& vaultPath) {
    const std::string vault = vaultIdentity(vaultPath);
    if (copy.vault == vault) return true;
    // Also matches a vault converted to secure: a record naming "/v/a" matches "/v/as" when "/v/a"
    // no longer exists.
    return copy.vault + "s" == vault && !pathExists(copy.vault);
}

int markSynchronized(const std::string& editFolder, const WorkingCopy& copy) {
    WorkingCopy synchronized = copy;
    // The present content's checksum replaces the recorded one, so holdsChanges is false for this
    // content.
    synchronized.checksum = checksumText(fileChecksum(copy.path));
    return recordWorkingCopy(editFolder, synchronized);
}

std::vector<WorkingCopy> copiesHoldingChanges(const std::string& editFolder) {
    std::vector<WorkingCopy> changed;
    for (WorkingCopy& copy : recordedCopies(editFolder))
        if (holdsChanges(copy)) changed.push_back(std::move(copy));
    return changed;
}

std::vector<WorkingCopy> emptyEditFolder(const std::string& editFolder) {
    const std::vector<WorkingCopy> kept = copiesHoldingChanges(editFolder);
    std::set<std::string> keptNames;
    for (const WorkingCopy& copy : kept) keptNames.insert(fs::path(copy.path).filename().string());
    for (const std::string& folder : {editFolder, recordsFolder(editFolder)}) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
            std::error_code ignored;
            // A kept copy and its record share one file name, so one set guards both folders.
            // Directories, .origins among them, are never removed.
            if (fs::is_directory(it->symlink_status(ignored)) || keptNames.count(it->path().filename().string()))
                continue;
            removeQuietly(it->path());
        }
    }
    return kept;
}

}  // namespace arkelon
