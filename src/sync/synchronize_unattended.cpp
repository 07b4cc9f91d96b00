/*
 * Runs one synchronize pass without a window. It de-duplicates the names, opens and upgrades the
 * vault, compares every name with no progress or prompts, and writes one Sync log file named after
 * the start time. Each failure before the comparison writes a short log of its own and returns.
 */
#include "sync/synchronize_unattended.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "sync/compare_items.h"
#include "sync/sync_store.h"
#include "ui/console_prompts.h"
#include "ui/progress.h"
#include "vault/connection.h"
#include "vault/open_vault.h"
#include "vault/statement.h"

namespace arkelon {

void synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath, const std::string&,
                           const ProgramFolders& folders, const std::vector<std::string>& filters) {
    const std::vector<std::string> names = syncSet(keys);
    // An empty set returns before any log path or file is made.
    if (names.empty()) return;
    const std::string logPath = syncLogFilePath(folders, std::time(nullptr));

    Connection connection;
    if (!connection.open(vaultPath)) {
        // The file went away after it was listed: say so rather than blame its schema.
        const int error = ::access(vaultPath.c_str(), R_OK | W_OK) != 0 ? errno : EIO;
        writeSyncLogFile(logPath, {syncHeaderLine(vaultPath), syncFailedLine(systemErrorText(error), vaultPath)});
        return;
    }
    applyConnectionSettings(connection);
    ConsolePrompts prompts;
    NullProgress progress;
    // ConsolePrompts answers every question No and NullProgress shows nothing, so nothing in this
    // run waits for a user.
    if (!upgradeSchema(connection, vaultPath, prompts, progress)) {
        writeSyncLogText(logPath, connection.heldElsewhere()
                                      ? vaultInUseText(vaultPath)
                                      : vaultPath + " must be converted to a new vault schema first.     ");
        return;
    }
    SyncLog log{syncHeaderLine(vaultPath)};
    compareItems(connection, vaultPath, names, filters, SyncReport{}, log);
    writeSyncLogFile(logPath, log);
}

}  // namespace arkelon
