/*
 * Runs sync over every item listed in the open vault and prints the comparison's log lines on
 * standard output.
 */
#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/cli_context.h"
#include "cli/committed_lines.h"
#include "core/ops/compare_items.h"
#include "core/ops/sync_log.h"
#include "core/ops/sync_store.h"
#include "core/store/vault_queries.h"

namespace arkelon::cli {

// The unattended comparison, its result lines on standard output instead of a Sync log file.
int runSync(CliContext& context) {
    if (!context.openVault()) return kExitItemsFailed;
    const std::string& path = context.vault().path;
    Connection& connection = context.vault().connection;
    // Reset so that only the listing below decides whether the vault is held elsewhere.
    connection.resetHeldElsewhere();
    const std::vector<std::string> names = syncSet(listItemKeys(connection));
    if (connection.heldElsewhere()) return context.vaultInUse();
    SyncLog log{syncHeaderLine(path)};
    SyncReport report;
    // With --committed, each new revision is told through tellCommitted as soon as it is
    // committed.
    if (context.options().committed) report.committed = tellCommitted;
    const SyncCounts counts = compareItems(connection, path, names, context.filters(), report, log);
    for (const std::string& line : log) std::puts(line.c_str());
    // Any failed item gives exit 1 and leaves the change log without a "Synchronized" entry.
    if (counts.failures > 0) return kExitItemsFailed;
    context.changeLog().write(context.vault(), "Synchronized");
    return kExitOk;
}

}  // namespace arkelon::cli
