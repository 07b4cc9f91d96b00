/*
 * Runs a synchronize with no window and records the outcome in a Sync log file. openForSync checks
 * the vault file and opens and validates it. synchronizeVaultFile lists the items on a short-lived
 * connection and then calls synchronizeUnattended, which opens the vault again, upgrades its
 * schema, compares each distinct name and writes the log. Every path ends in finish or writeLog,
 * so each run that gets past an empty item list leaves a log. Any problem, including a log that
 * could not be written, goes into the result.
 */
#include "core/ops/synchronize_unattended.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "core/common/reason.h"
#include "core/ops/compare_items.h"
#include "core/ops/sync_store.h"
#include "core/ports/progress.h"
#include "core/ports/reason_text.h"
#include "core/settings/program_folders.h"
#include "core/store/connection.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "core/store/vault_queries.h"

namespace arkelon {

namespace {

// Opens and validates the vault; empty when it is usable, otherwise why not.
std::string openForSync(Connection& connection, const std::string& path) {
    // Checks run from cheapest to costliest: existence, directory, regular file and readability
    // come before the database is opened, so each case gets its own error text.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return systemErrorText(errno);
    if (S_ISDIR(info.st_mode)) return systemErrorText(EISDIR);
    if (!S_ISREG(info.st_mode)) return "Error: Not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return systemErrorText(errno);
    if (!connection.open(path)) return systemErrorText(EIO);
    const Outcome valid = validateVault(connection, path, false);
    if (valid) return {};
    // A vault that fails validation is closed here, so callers only ever see an open connection
    // when the returned text is empty.
    connection.close();
    return valid.reason.headline.empty() ? systemErrorText(EIO) : oneLineText(valid.reason);
}

// Empty, or why the log could not be written.
std::string writeLog(const ProgramFolders& folders, std::time_t started, std::string_view logText) {
    const SyncLogFile log = writeSyncLog(folders, started, logText);
    // When no log could be written, the message names the first file name tried, even if numbered
    // names were also attempted.
    return log.path.empty() ? "Unable to write " + syncLogFilePath(folders, started) + ". " + log.error : std::string();
}

UnattendedResult finish(bool synchronized, std::string problem, const ProgramFolders& folders, std::time_t started,
                        std::string_view logText) {
    UnattendedResult result{synchronized, {}};
    // The run's own problem comes first and a log-writing problem second.
    if (!problem.empty()) result.problems.push_back(std::move(problem));
    if (std::string unwritten = writeLog(folders, started, logText); !unwritten.empty())
        result.problems.push_back(std::move(unwritten));
    return result;
}

UnattendedResult notOpened(const std::string& vaultPath, const std::string& why, const ProgramFolders& folders,
                           std::time_t started) {
    const std::string failure = syncFailedLine(why, vaultPath);
    // The log of an unopened vault holds just the header and the failure line.
    return finish(false, failure, folders, started, syncLogText({syncHeaderLine(vaultPath), failure}));
}

}  // namespace

std::string logUnsynchronizedRun(const std::string& vaultPath, const std::string& taskFile, const std::string& why,
                                 const ProgramFolders& folders) {
    SyncLog lines;
    if (!vaultPath.empty()) lines.push_back(syncHeaderLine(vaultPath));
    lines.push_back(syncFailedLine(why, vaultPath.empty() ? taskFile : vaultPath));
    // The program folders are made first, since the log may be the first file written there.
    ensureStateFolders(folders);
    return writeLog(folders, std::time(nullptr), syncLogText(lines));
}

UnattendedResult synchronizeVaultFile(const std::string& vaultPath, const std::string& email,
                                      const ProgramFolders& folders, const std::vector<std::string>& filters) {
    std::vector<ItemKey> keys;
    {
        // The connection lives only in this block, so it is closed before synchronizeUnattended
        // opens its own.
        Connection connection;
        const std::string why = openForSync(connection, vaultPath);
        if (!why.empty()) return notOpened(vaultPath, why, folders, std::time(nullptr));
        keys = listItemKeys(connection);
        // Checked after listing: if another process holds the vault, the run is logged as in use
        // instead of synchronizing a possibly incomplete list.
        if (connection.heldElsewhere())
            return notOpened(vaultPath, vaultInUseText(vaultPath), folders, std::time(nullptr));
    }
    return synchronizeUnattended(keys, vaultPath, email, folders, filters);
}

UnattendedResult synchronizeUnattended(const std::vector<ItemKey>& keys, const std::string& vaultPath,
                                       const std::string&, const ProgramFolders& folders,
                                       const std::vector<std::string>& filters) {
    const std::vector<std::string> names = syncSet(keys);
    // No names means no log and a result that still counts as synchronized.
    if (names.empty()) return {};
    // Taken once, so every log written by this run uses the same start time in its name.
    const std::time_t started = std::time(nullptr);

    Connection connection;
    const std::string why = openForSync(connection, vaultPath);
    if (!why.empty()) return notOpened(vaultPath, why, folders, started);
    applyConnectionSettings(connection);
    NullProgress progress;
    if (!upgradeSchema(connection, vaultPath, progress)) {
        const std::string text = connection.heldElsewhere()
                                     ? vaultInUseText(vaultPath)
                                     : vaultPath + " must be converted to a new vault schema first.     ";
        // Here the log holds only this single text, with no header line.
        return finish(false, text, folders, started, text);
    }
    SyncLog log{syncHeaderLine(vaultPath)};
    // compareItems appends one line per finding to `log`, after the header.
    compareItems(connection, vaultPath, names, filters, SyncReport{}, log);
    return finish(true, {}, folders, started, syncLogText(log));
}

}  // namespace arkelon
