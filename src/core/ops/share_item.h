#pragma once
// One item prepared for sending: written back as a work file under its own file name, and for
// the vault form put alone into a new vault. Nothing is asked here; the e-mail action asks first.
#include <string>
#include <variant>
#include <vector>

#include "core/common/reason.h"
#include "core/store/item_key.h"

struct sqlite3;

namespace arkelon {

class Progress;

// The written file's path, or why there is none.
using PreparedFile = std::variant<std::string, Reason>;

// Writes revision `key` to `workFolder` (ending in "/") under its file name. A name whose file
// name part is empty, "." or ".." names no file there and is refused.
PreparedFile writeWorkFile(sqlite3* vault, const ItemKey& key, const std::string& workFolder, Progress& progress);

// Makes `destination` a new vault from the template holding the work file of `key` as its one
// item: named by the work file's path (in `namedIn` when one is given: the run's own folder is
// no name to hand on), description, category and label none, revision 1. The open vault under
// any name, or the work file itself, is refused before anything is written. The work file is
// gone once the vault holds it.
PreparedFile shareItemAsVault(sqlite3* vault, const std::string& vaultPath, const std::string& destination,
                              const ItemKey& key, const std::string& workFolder,
                              const std::vector<std::string>& compressionFilters, Progress& progress,
                              const std::string& namedIn = {});

}  // namespace arkelon
