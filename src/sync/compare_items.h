#pragma once
// The comparison of every named file with the newest stored revision of its item, shared by
// the Sync button and the unattended run.
#include <string>
#include <vector>

#include "sync/sync_log.h"


namespace arkelon {

class Connection;
class Progress;
class Prompts;

// Where a run with a window reports; both null for the unattended run, which packs silently
// and cannot be cancelled.
struct SyncReport {
    Prompts* prompts = nullptr;
    Progress* progress = nullptr;
};

struct SyncCounts {
    int failures = 0;
    int added = 0;
    bool cancelled = false;
};

// Adds a revision for every file that changed, logging one line per compared item. Items
// captured from a scanner, items without a stored row and empty files get no line. The
// connection is open on `vaultPath`, which reading connections of their own may open too. A
// vault that another program keeps locked fails the whole run with one line, before any file
// is compared.
SyncCounts compareItems(Connection& connection, const std::string& vaultPath, const std::vector<std::string>& names,
                        const std::vector<std::string>& filters, const SyncReport& report, SyncLog& log);

}  // namespace arkelon
