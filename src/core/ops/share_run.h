#pragma once
// Sharing items of the open vault into a new vault (plain, or secure from its first byte) or a
// one-file zip archive, without asking anything: the window and the command-line tool ask
// first. A destination that is the open vault under any name is refused in every form.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/reason.h"
#include "core/store/item_key.h"

struct sqlite3;

namespace arkelon {

class Progress;

// "Source and Destination Vaults can not be the same.     " when `destination`, or the secure
// vault encryption would make of it, is the open vault or its journal.
std::optional<std::string> shareDestinationRefusal(const std::string& vaultPath, const std::string& destination,
                                                   bool encrypt);

struct ShareResult {
    // False when there is no shared vault: the share stopped before copying, or the new vault
    // could not be written; the reason says why.
    Outcome started;
    std::vector<std::string> log;
    bool cancelled = false;
    // The file written: the destination, or destination + "s" when encrypted.
    std::string sharedPath;
};

// Called after each item with how many are done; false stops the copy.
using ShareTick = std::function<bool(size_t done, const std::string& fileName)>;

// Makes `destination` a new vault from the template and copies the keyed rows and their
// categories into it; a row whose content is damaged is logged, not copied. With a key the
// vault is written as destination + "s" through the cipher: the shared items never reach the
// disk in the clear. The vault is written beside its name and takes it once whole (also when
// `tick` stopped the copy); a file already there is replaced only when `replace` says so.
ShareResult shareToVault(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                         const std::vector<ItemKey>& keys, const std::optional<std::string>& key, bool replace,
                         Progress& progress, const ShareTick& tick);

// Writes the revision as a work file in `workFolder` (under its file name) and zips it alone,
// under its file name, into `destination`. The failure's text when it did not.
std::optional<std::string> shareToZip(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                                      const ItemKey& key, const std::string& workFolder, Progress& progress);

}  // namespace arkelon
