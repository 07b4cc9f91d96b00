#include "core/ops/compare_items.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>

#include "core/common/reason.h"
#include "core/common/vault_date.h"
#include "core/ops/checksum_ahead.h"
#include "core/ops/sync_store.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/store/connection.h"

namespace arkelon {

namespace {

constexpr size_t kMaxReaders = 8;
// Below this many names per reader, opening connections costs more than it saves.
constexpr size_t kItemsPerReader = 256;

// What the vault holds for one name, read before any file.
struct Plan {
    bool visit = false;  // not a scanner capture
    int64_t latest = 0;
    std::optional<StoredRevision> stored;
};

void planOne(sqlite3* db, const std::string& name, Plan& plan) {
    plan.latest = latestRevision(db, name);
    plan.visit = hasSourceFile(db, name);
    if (plan.visit) plan.stored = storedRevision(db, name, plan.latest);
}

// The stored columns lie behind each item's content, so every lookup walks the content's
// pages: reading connections of their own share that work out over the cores. They close
// before the first revision is written, so no reader ever holds up a write.
std::vector<Plan> planItems(sqlite3* db, const std::string& vaultPath, const std::vector<std::string>& names,
                            bool& heldElsewhere) {
    std::vector<Plan> plans(names.size());
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t parts = vaultPath.empty() ? 1 : std::min({cores, kMaxReaders, names.size() / kItemsPerReader + 1});
    const auto chunk = [&](sqlite3* on, size_t part) {
        for (size_t k = part * names.size() / parts; k < (part + 1) * names.size() / parts; ++k)
            planOne(on, names[k], plans[k]);
    };
    std::vector<char> done(parts, 0);
    std::vector<char> held(parts, 0);
    std::vector<std::thread> readers;
    try {
        for (size_t part = 1; part < parts; ++part)
            readers.emplace_back([&, part] {
                Connection reader;
                if (!reader.open(vaultPath)) return;
                chunk(reader.get(), part);
                held[part] = reader.heldElsewhere();
                done[part] = 1;
            });
    } catch (const std::system_error&) {
        // Parts without a reader are planned below.
    }
    chunk(db, 0);
    for (std::thread& reader : readers) reader.join();
    for (size_t part = 1; part < parts; ++part)
        if (!done[part]) chunk(db, part);
    heldElsewhere = std::find(held.begin(), held.end(), 1) != held.end();
    return plans;
}

std::optional<PackedFile> packFor(const std::string& path, const std::vector<std::string>& filters,
                                  const SyncReport& report) {
    PackResult packing = packFileOrReason(path, filters, report.progress);
    if (!packing.packed && report.refused) report.refused(packing.refusal);
    return std::move(packing.packed);
}

void compareOne(sqlite3* db, const std::string& name, const Plan& plan, const FileCrc& disk,
                const std::vector<std::string>& filters, const SyncReport& report, SyncCounts& counts,
                SyncLog& log) {
    const auto fail = [&](std::string line) {
        log.push_back(std::move(line));
        ++counts.failures;
    };
    if (disk.error != 0) return fail(syncFailedLine(systemErrorText(disk.error), name));
    if (disk.crc == 0) return;
    if (checksumText(disk) == plan.stored->checksum) {
        log.push_back(upToDateLine(name));
        return;
    }
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return fail(syncFailedLine(systemErrorText(errno), name));
    const std::string date = vaultDateText(info.st_mtime);
    std::optional<PackedFile> packed = packFor(name, filters, report);
    if (!packed) return fail(fileInUseLine(name));
    if (report.progress) {
        report.progress->setStatus("Synchronizing " + shortName(name));
        report.progress->repaint();
    }
    // Another program may have stored this content since the plan was made.
    const StoreFileResult stored =
        storeSyncedFile(db, {name, date, std::move(*packed)}, plan.stored->category, SameAs::LatestRevision);
    if (stored.status == StoreStatus::Unchanged) {
        log.push_back(upToDateLine(name));
        return;
    }
    if (stored.status != StoreStatus::Stored) return fail(storedLine(stored, name));
    log.push_back(storedLine(stored, name));
    ++counts.added;
}

}  // namespace

SyncCounts compareItems(Connection& connection, const std::string& vaultPath, const std::vector<std::string>& names,
                        const std::vector<std::string>& filters, const SyncReport& report, SyncLog& log) {
    sqlite3* db = connection.get();
    connection.resetHeldElsewhere();
    bool readersHeld = false;
    const std::vector<Plan> plans = planItems(db, vaultPath, names, readersHeld);
    SyncCounts counts;
    // Unread rows would pass for items without a source file: nothing is compared then.
    if (readersHeld || connection.heldElsewhere()) {
        log.push_back(syncFailedLine("Vault is in use by another program.", vaultPath));
        ++counts.failures;
        return counts;
    }
    std::vector<std::string> toRead(names.size());
    for (size_t k = 0; k < names.size(); ++k)
        if (plans[k].visit && plans[k].stored) toRead[k] = names[k];
    ChecksumAhead checksums(std::move(toRead));

    for (size_t k = 0; k < names.size(); ++k) {
        if (report.progress) report.progress->setPosition(static_cast<int>(k));
        const Plan& plan = plans[k];
        if (!plan.visit) continue;
        if (plan.stored) compareOne(db, names[k], plan, checksums.result(k), filters, report, counts, log);
        if (report.progress && report.cancel) {
            report.progress->setStatus("Synchronizing: " + shortName(names[k]));
            report.progress->repaint();
            if (report.cancel()) {
                counts.cancelled = true;
                break;
            }
        }
    }
    return counts;
}

}  // namespace arkelon
