#pragma once
// The one bulk load of the window: folder loads and search loads hand it their files, ask
// their questions through it and get one log of what was not stored.
#include <string>
#include <vector>

#include "app/add_folder.h"

namespace arkelon {

// What differs between the loads that share this one.
struct BulkLoadKind {
    std::string categoryQuestion;
    // The status line while the load runs.
    std::string title;
    // "Adding " or "Loading ", before each file's place in the list.
    std::string verb;
    // Written to the change log when every file was stored.
    std::string changeLogText;
    std::string logCaption;
    // A file that cannot be looked at: its line.
    bool unreadableIsEmpty = true;
    // Files of no bytes are stored, with empty content, instead of refused.
    bool storesEmptyFiles = false;
};

// Switches the filter off, asks for the common category and description, stores `files` on
// the packing workers and ends with the success box or the log, which starts with `log`.
void runBulkLoad(FolderLoadContext& context, const std::vector<std::string>& files, const BulkLoadKind& kind,
                 std::vector<std::string> log);

}  // namespace arkelon
