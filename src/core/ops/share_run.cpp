/*
 * Carries out the two sharing forms from the open vault, each checking shareDestinationRefusal
 * first. shareToVault opens a NewVault, encrypted when a key is given, fills it through copyRows
 * and commits. shareToZip writes the item out as a work file, and writeZipOf archives it in memory
 * before writing it to the destination. Results come back as a ShareResult with a log of skipped
 * items and categories, or as the failure text.
 */
#include "core/ops/share_run.h"

#include <algorithm>

#include "core/common/file_bytes.h"
#include "core/common/file_write_out.h"
#include "core/common/path_rules.h"
#include "core/common/scratch_folder.h"
#include "core/ops/item_write.h"
#include "core/ops/new_vault.h"
#include "core/ops/vault_files.h"
#include "core/pack/checksum.h"
#include "core/pack/packing.h"
#include "core/pack/zip_archive.h"
#include "core/ports/progress.h"
#include "core/store/item_copy.h"

namespace arkelon {

namespace {

// The trailing spaces are part of the text handed to callers; shareItemAsVault trims them off.
constexpr std::string_view kSameVault = "Source and Destination Vaults can not be the same.     ";
constexpr const char* kUnableToCreate = "Unable to create new Vault for sharing.";

// Copies the keyed rows and their categories; false when the new vault could not take a row
// (a full disk, say), which fails the whole share.
bool copyRows(sqlite3* vault, sqlite3* shared, const std::vector<ItemKey>& keys, const ShareTick& tick,
              ShareResult& result) {
    // Categories are collected once each, in the order first seen, and shared only after all rows.
    // A category used by many items is therefore copied only once, and "none" is never shared.
    std::vector<std::string> categories;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string fileName = shortName(keys[i].name);
        const SharedRow row = shareItemRow(vault, shared, keys[i].name, keys[i].revision);
        switch (row.result) {
        case SharedRowResult::Shared:
            if (row.category != "none" &&
                std::find(categories.begin(), categories.end(), row.category) == categories.end())
                categories.push_back(row.category);
            break;
        // A missing or damaged row is only logged and the loop goes on; only NotWritten ends the
        // whole share.
        case SharedRowResult::Missing: result.log.push_back("Unable to share file: " + fileName); break;
        case SharedRowResult::Damaged:
            result.log.push_back("Unable to share file: " + fileName + " (" + row.why + ")");
            break;
        case SharedRowResult::NotWritten:
            result.started = failedWith({kUnableToCreate, row.why});
            return false;
        }
        // The tick gets the count done so far, e.g. 3 after the third key. Returning false still
        // keeps the rows copied so far, and their categories, for the commit.
        if (tick && !tick(i + 1, fileName)) {
            result.cancelled = true;
            break;
        }
    }
    for (const std::string& category : categories)
        if (!shareCategory(shared, category)) result.log.push_back("Unable to share category: " + category);
    return true;
}

// The archive is made in memory and written beside the destination, which it replaces only
// once whole: a stopped share leaves neither a partial archive nor the zip library's own
// temporary file.
bool writeZipOf(const std::string& workFile, const std::string& entryName, const std::string& destination) {
    struct stat info {};
    const std::optional<std::string> bytes = readFileText(workFile);
    // The whole work file is read into memory, and stat supplies its modification time for the
    // archive entry.
    if (!bytes || ::stat(workFile.c_str(), &info) != 0) return false;
    const auto data = std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    const std::optional<ByteBuffer> archive = zipSingleEntry(entryName, data, crc32Of(data), info.st_mtime);
    // writeFileOut signals success with 0.
    return archive && writeFileOut(destination, std::span(archive->data(), archive->size())) == 0;
}

}  // namespace

std::optional<std::string> shareDestinationRefusal(const std::string& vaultPath, const std::string& destination,
                                                   bool encrypt) {
    const VaultFiles open(vaultPath);
    // With encryption the file actually written is destination + "s", so that name is also checked
    // against the open vault.
    if (open.holds(destination) || (encrypt && open.holds(destination + "s"))) return std::string(kSameVault);
    return std::nullopt;
}

ShareResult shareToVault(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                         const std::vector<ItemKey>& keys, const std::optional<std::string>& key, bool replace,
                         Progress& progress, const ShareTick& tick) {
    ShareResult result;
    if (auto refusal = shareDestinationRefusal(vaultPath, destination, key.has_value())) {
        result.started = failedWith({*refusal, {}});
        return result;
    }
    // For example, destination "/x/team" with a key writes "/x/teams".
    const std::string written = key ? destination + "s" : destination;
    // The check uses the name really written, so an existing secure file also blocks the share
    // unless replace is set.
    if (!replace && pathExists(written)) {
        result.started = failedWith({(key ? "Secure vault " : "") + written + " already exists.", {}});
        return result;
    }
    NewVault shared(written, kUnableToCreate);
    result.started = shared.open(key, progress);
    // When copyRows returns false it has already set started to the failure. A cancelled copy
    // returns true and is still committed below.
    if (!result.started || !copyRows(vault, shared.db(), keys, tick, result)) return result;
    result.started = shared.commit();
    // sharedPath stays empty unless the commit succeeded.
    if (result.started) result.sharedPath = written;
    return result;
}

std::optional<std::string> shareToZip(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                                      const ItemKey& key, const std::string& workFolder, Progress& progress) {
    if (auto refusal = shareDestinationRefusal(vaultPath, destination, false)) return refusal;
    const std::string fileName = shortName(key.name);
    // This is the same name rule as writeWorkFile, but here the messages keep their trailing
    // spaces.
    if (fileName.empty() || fileName == "." || fileName == "..") return "Unable to extract: " + key.name + ".     ";
    const std::string workFile = workFolder + fileName;
    // A destination equal to the work file, or held among the files VaultFiles counts for it, is
    // refused before anything is written.
    if (VaultFiles(workFile).holds(destination) || workFile == destination)
        return std::string("Zip Archive and Vault Item can not be the same.     ");
    if (ItemWrite written = writeItemToFile(vault, key, workFile, progress, MissingFolders::Fail, FileAccess::OwnerOnly);
        !written)
        return "Unable to extract: " + fileName + ". " + written.reason;
    // The item in the clear is needed only until the archive holds it.
    const RemovedAtEnd removed(workFile);
    // The status shows only the file name part of the destination, not its folder.
    progress.setStatus("Sharing " + std::string(fileNamePart(destination)));
    progress.repaint();
    const bool added = writeZipOf(workFile, fileName, destination);
    progress.setStatus("");
    // Returning nullopt means the archive was written in full.
    if (!added) return "Unable to create " + destination + "     ";
    return std::nullopt;
}

}  // namespace arkelon
