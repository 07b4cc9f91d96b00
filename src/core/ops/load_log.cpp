/*
 * Builds the fixed log texts of bulk loads. Each line names the file through shortName and ends
 * with a full stop.
 */
#include "core/ops/load_log.h"

#include "core/common/reason.h"
#include "core/pack/packing.h"

namespace arkelon {

std::string unableToAdd(const std::string& path) { return "Unable to add: " + shortName(path) + "."; }
std::string fileIsEmpty(const std::string& path) { return "File is empty: " + shortName(path) + "."; }
std::string addedLine(const std::string& path) { return "Added: " + shortName(path) + "."; }
std::string cancelledLine(const std::string& path) { return unableToAdd(path) + " Cancelled."; }

std::string loadLogLine(const std::string& path, const StoreFileResult& result) {
    // Only an identical stored copy gets a reason added to the line.
    if (result.status == StoreStatus::Unchanged) return unableToAdd(path) + " Vault's copy is identical.";
    // Emptied since the load looked at it.
    if (result.status == StoreStatus::Refused && result.readError == 0 && result.reason.headline == fileIsEmpty(path))
        return fileIsEmpty(path);
    return unableToAdd(path);
}

std::string unreadableFolderLine(const UnreadableFolder& folder) {
    // The system's error text follows the folder path.
    return "Unable to read folder: " + folder.path + ". " + systemErrorText(folder.error);
}

}  // namespace arkelon
