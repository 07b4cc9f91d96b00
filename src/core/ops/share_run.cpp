#include "core/ops/share_run.h"

#include <zip.h>

#include <algorithm>

#include "core/common/file_bytes.h"
#include "core/common/path_rules.h"
#include "core/common/scratch_folder.h"
#include "core/crypto/cipher_vfs.h"
#include "core/crypto/vault_encryption.h"
#include "core/ops/item_write.h"
#include "core/ops/vault_files.h"
#include "core/pack/packing.h"
#include "core/pack/zip_archive.h"
#include "core/ports/progress.h"
#include "core/store/item_copy.h"
#include "core/store/open_vault.h"

namespace arkelon {

namespace {

constexpr std::string_view kSameVault = "Source and Destination Vaults can not be the same.     ";

void copyRows(sqlite3* vault, sqlite3* shared, const std::vector<ItemKey>& keys, const ShareTick& tick,
              ShareResult& result) {
    std::vector<std::string> categories;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string fileName = shortName(keys[i].name);
        const std::optional<std::string> category = shareItemRow(vault, shared, keys[i].name, keys[i].revision);
        if (!category)
            result.log.push_back("Unable to share file: " + fileName);
        else if (*category != "none" && std::find(categories.begin(), categories.end(), *category) == categories.end())
            categories.push_back(*category);
        if (tick && !tick(i + 1, fileName)) {
            result.cancelled = true;
            break;
        }
    }
    for (const std::string& category : categories)
        if (!shareCategory(shared, category)) result.log.push_back("Unable to share category: " + category);
}

Outcome unableToOpen(const std::string& path) { return failedWith({"Unable to open: " + path, {}}); }

}  // namespace

std::optional<std::string> shareDestinationRefusal(const std::string& vaultPath, const std::string& destination,
                                                   bool encrypt) {
    const VaultFiles open(vaultPath);
    if (open.holds(destination) || (encrypt && open.holds(destination + "s"))) return std::string(kSameVault);
    return std::nullopt;
}

ShareResult shareToVault(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                         const std::vector<ItemKey>& keys, const std::optional<std::string>& key, Progress& progress,
                         const ShareTick& tick) {
    ShareResult result;
    if (auto refusal = shareDestinationRefusal(vaultPath, destination, key.has_value())) {
        result.started = failedWith({*refusal, {}});
        return result;
    }
    const std::string secure = destination + "s";
    if (key && pathExists(secure)) {
        result.started = failedWith({"Secure vault " + secure + " already exists.", {}});
        return result;
    }
    if (!createVaultFromTemplate(destination)) {
        result.started = failedWith({"Unable to create new Vault for sharing.", {}});
        return result;
    }
    OpenVault shared;
    shared.path = destination;
    if (key) {
        // Only the empty template is ever plain: the items go in through the cipher.
        if (Outcome encrypted = encryptVaultFile(destination, *key, progress); !encrypted) {
            result.started = encrypted;
            return result;
        }
        shared.path = secure;
        if (!decryptVaultFile(shared, *key, progress, {})) {
            result.started = unableToOpen(secure);
            return result;
        }
    } else if (!shared.connection.open(destination) || !validateVault(shared.connection, destination, false)) {
        result.started = unableToOpen(destination);
        return result;
    }
    applyConnectionSettings(shared.connection);
    copyRows(vault, shared.connection.get(), keys, tick, result);
    shared.connection.close();
    if (key) detachVaultKey(secure);
    result.sharedPath = shared.path;
    return result;
}

std::optional<std::string> shareToZip(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                                      const ItemKey& key, const std::string& workFolder, Progress& progress) {
    if (auto refusal = shareDestinationRefusal(vaultPath, destination, false)) return refusal;
    const std::string fileName = shortName(key.name);
    if (fileName.empty() || fileName == "." || fileName == "..") return "Unable to extract: " + key.name + ".     ";
    const std::string workFile = workFolder + fileName;
    if (VaultFiles(workFile).holds(destination) || workFile == destination)
        return std::string("Zip Archive and Vault Item can not be the same.     ");
    if (ItemWrite written = writeItemToFile(vault, key, workFile, progress, MissingFolders::Fail, FileAccess::OwnerOnly);
        !written)
        return "Unable to extract: " + fileName + ". " + written.reason;
    // The item in the clear is needed only until the archive holds it.
    const RemovedAtEnd removed(workFile);
    progress.setStatus("Sharing " + std::string(fileNamePart(destination)));
    progress.repaint();
    readyZipLibrary();
    int error = 0;
    zip_t* archive = zip_open(destination.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    bool added = false;
    if (archive) {
        zip_source_t* source = zip_source_file(archive, workFile.c_str(), 0, -1);
        added = source && zip_file_add(archive, fileName.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) >= 0;
        if (source && !added) zip_source_free(source);
        added = added && zip_close(archive) == 0;
        if (!added) zip_discard(archive);
    }
    progress.setStatus("");
    if (!added) return "Unable to create " + destination + "     ";
    return std::nullopt;
}

}  // namespace arkelon
