/*
 * Synchronizes named files against the vault in two passes. First, each name's newest revision
 * number, source-file flag and stored checksum are read, and only names that have both a source
 * file and a stored row are handed to ChecksumAhead to be checksummed. The main loop then compares
 * each file's checksum with the stored one; when they differ, it packs the file and inserts it as
 * revision latest + 1 with the stored category. A cancel can be requested only when the report has
 * both a progress and prompts.
 */
#include "sync/compare_items.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "sync/checksum_ahead.h"
#include "sync/sync_store.h"
#include "ui/progress.h"
#include "ui/prompts.h"
#include "vault/packing.h"
#include "vault/vault_date.h"

namespace arkelon {

namespace {

// What the vault holds for one name, read before any file.
struct Plan {
    bool visit = false;  // not a scanner capture
    int64_t latest = 0;
    std::optional<StoredRevision> stored;
};

std::vector<Plan> planItems(sqlite3* db, const std::vector<std::string>& names) {
    std::vector<Plan> plans(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        Plan& plan = plans[k];
        plan.latest = latestRevision(db, names[k]);
        plan.visit = hasSourceFile(db, names[k]);
        if (plan.visit) plan.stored = storedRevision(db, names[k], plan.latest);
    }
    return plans;
}

std::optional<PackedFile> packFor(const std::string& path, const std::vector<std::string>& filters,
                                  const SyncReport& report) {
    if (report.prompts && report.progress) return packFile(path, filters, *report.prompts, *report.progress);
    return packFileSilently(path, filters);
}

void compareOne(sqlite3* db, const std::string& name, const Plan& plan, const FileCrc& disk,
                const std::vector<std::string>& filters, const SyncReport& report, SyncCounts& counts,
                SyncLog& log) {
    const auto fail = [&](std::string line) {
        log.push_back(std::move(line));
        ++counts.failures;
    };
    if (disk.error != 0) return fail(syncFailedLine(systemErrorText(disk.error), name));
    // A zero CRC ends the item with no log line and no count.
    if (disk.crc == 0) return;
    // plan.stored is known to be set here, because compareOne is called only for names with a
    // stored row.
    if (checksumText(disk) == plan.stored->checksum) {
        log.push_back(upToDateLine(name));
        return;
    }
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return fail(syncFailedLine(systemErrorText(errno), name));
    const std::string date = vaultDateText(info.st_mtime);
    const std::optional<PackedFile> packed = packFor(name, filters, report);
    if (!packed) return fail(fileInUseLine(name));
    if (report.progress) {
        report.progress->setStatus("Synchronizing " + shortName(name));
        report.progress->repaint();
    }
    // The new number follows the newest revision of any row for the name, so latest 4 gives 5; the
    // category is kept from the stored revision.
    const int64_t revision = plan.latest + 1;
    if (!insertSyncedRevision(db, name, revision, plan.stored->category, date, *packed))
        return fail(vaultUpdateErrorLine(name));
    log.push_back(addedLine(revision, name));
    ++counts.added;
}

}  // namespace

SyncCounts compareItems(sqlite3* db, const std::vector<std::string>& names, const std::vector<std::string>& filters,
                        const SyncReport& report, SyncLog& log) {
    const std::vector<Plan> plans = planItems(db, names);
    // Empty strings fill the skipped slots of toRead, so the indexes stay aligned and
    // checksums.result(k) belongs to names[k].
    std::vector<std::string> toRead(names.size());
    for (size_t k = 0; k < names.size(); ++k)
        if (plans[k].visit && plans[k].stored) toRead[k] = names[k];
    ChecksumAhead checksums(std::move(toRead));

    SyncCounts counts;
    for (size_t k = 0; k < names.size(); ++k) {
        if (report.progress) report.progress->setPosition(static_cast<int>(k));
        const Plan& plan = plans[k];
        if (!plan.visit) continue;
        if (plan.stored) compareOne(db, names[k], plan, checksums.result(k), filters, report, counts, log);
        // The check runs after each visited item, so a cancel takes effect between files; names
        // without a source file skip it.
        if (report.progress && report.prompts) {
            report.progress->setStatus("Synchronizing: " + shortName(names[k]));
            report.progress->repaint();
            if (userCancelled(*report.progress, *report.prompts)) {
                counts.cancelled = true;
                break;
            }
        }
    }
    return counts;
}

}  // namespace arkelon
