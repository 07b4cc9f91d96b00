#pragma once
// The comparison of every named file with the newest stored revision of its item, shared by
// the Sync button and the unattended run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/common/reason.h"
#include "core/ops/sync_log.h"

namespace arkelon {

class Connection;
class Progress;

// Where a run with a window reports; empty for the unattended run, which packs silently and
// cannot be cancelled.
struct SyncReport {
    Progress* progress = nullptr;
    // Told why a changed file could not be packed, before its failure is logged.
    std::function<void(const Reason&)> refused;
    // Asked after each item; true ends the run.
    std::function<bool()> cancel;
    // Told of each new revision once its transaction has committed.
    std::function<void(const std::string& name, int64_t revision)> committed;
};

struct SyncCounts {
    int failures = 0;
    int added = 0;
    bool cancelled = false;
};

// Adds a revision for every file that changed, logging one line per compared item; a file
// emptied since is a change like any other. Items captured from a scanner, items without a
// stored row and files whose checksum is unknown get no line. The
// connection is open on `vaultPath`, which reading connections of their own may open too. A
// vault that another program keeps locked fails the whole run with one line, before any file
// is compared.
SyncCounts compareItems(Connection& connection, const std::string& vaultPath, const std::vector<std::string>& names,
                        const std::vector<std::string>& filters, const SyncReport& report, SyncLog& log);

}  // namespace arkelon
