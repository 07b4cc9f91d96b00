/*
 * Prepares one vault item for sending. writeWorkFile writes a revision out as a file in the work
 * folder, named after the item's short name. shareItemAsVault first refuses unsafe destinations,
 * then uses that work file as the only item of a newly opened plain vault and commits it. Failures
 * come back as a Reason inside PreparedFile in place of a path.
 */
#include "core/ops/share_item.h"

#include "core/common/scratch_folder.h"
#include "core/ops/item_write.h"
#include "core/ops/new_vault.h"
#include "core/ops/share_run.h"
#include "core/ops/store_file.h"
#include "core/ops/vault_files.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"

namespace arkelon {

namespace {

// Empty, "." and ".." would make workFolder + name the folder itself or its parent, not a file
// inside it.
bool isWorkFileName(const std::string& fileName) { return !fileName.empty() && fileName != "." && fileName != ".."; }

Reason unableToRead(const std::string& fileName) {
    return {"Unable to read " + fileName + ". Make sure other applications are not using it.", {}};
}

}  // namespace

// The short name is joined straight onto workFolder, so the folder must already end in a
// separator. Missing folders make the write fail rather than being created, and the file is
// written readable by its owner only.
PreparedFile writeWorkFile(sqlite3* vault, const ItemKey& key, const std::string& workFolder, Progress& progress) {
    const std::string fileName = shortName(key.name);
    if (!isWorkFileName(fileName)) return Reason{"Unable to extract: " + key.name + ".", {}};
    const std::string workFile = workFolder + fileName;
    if (ItemWrite written = writeItemToFile(vault, key, workFile, progress, MissingFolders::Fail, FileAccess::OwnerOnly);
        !written)
        return Reason{"Unable to extract: " + fileName + ".", written.reason};
    return workFile;
}

PreparedFile shareItemAsVault(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                              const ItemKey& key, const std::string& workFolder,
                              const std::vector<std::string>& compressionFilters, Progress& progress,
                              const std::string& namedIn) {
    // The shared refusal text ends in trailing spaces; they are trimmed so that this Reason reads
    // as a plain sentence.
    if (auto refusal = shareDestinationRefusal(vaultPath, destination, false)) {
        refusal->erase(refusal->find_last_not_of(' ') + 1);
        return Reason{*refusal, {}};
    }
    const std::string fileName = shortName(key.name);
    // The template moved over the work file would leave nothing to put in the vault.
    const std::string workFile = workFolder + fileName;
    if (workFile == destination || VaultFiles(workFile).holds(destination))
        return Reason{"Vault and Vault Item can not be the same.", {}};
    // A Reason is returned unchanged, so the caller sees the extraction failure itself.
    PreparedFile written = writeWorkFile(vault, key, workFolder, progress);
    if (std::holds_alternative<Reason>(written)) return written;
    // The item in the clear is needed only until the vault holds it.
    const RemovedAtEnd removed(workFile);
    NewVault shared(destination, "Unable to create new Vault.");
    // No key is passed, so this form always makes a plain vault.
    if (Outcome opened = shared.open(std::nullopt, progress); !opened) return opened.reason;
    progress.setStatus("Sharing " + fileName);
    progress.repaint();
    // An item of no bytes is shared as it is stored: empty.
    auto read = readFileToStore(shared.db(), workFile, compressionFilters, &progress, SameAs::AnyRevision,
                                EmptyFiles::Stored, namedIn.empty() ? workFile : namedIn + fileName);
    StoreFileResult stored;
    if (auto* ended = std::get_if<StoreFileResult>(&read))
        stored = std::move(*ended);
    else
        stored = storeReadFile(shared.db(), std::get<FileToStore>(read), {"none", "none", compressionFilters});
    progress.setStatus("");
    // Refused gets its own message about other applications using the file; every other status
    // that is not Stored hands on the store's own reason.
    if (stored.status == StoreStatus::Refused) return unableToRead(fileName);
    if (stored.status != StoreStatus::Stored) return stored.reason;
    if (Outcome committed = shared.commit(); !committed) return committed.reason;
    return destination;
}

}  // namespace arkelon
