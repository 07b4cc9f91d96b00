#include "core/ops/compare_items.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <optional>
#include <thread>

#include "core/common/reason.h"
#include "core/common/vault_date.h"
#include "core/common/worker_threads.h"
#include "core/ops/checksum_ahead.h"
#include "core/ops/store_engine.h"
#include "core/ops/sync_store.h"
#include "core/pack/packing.h"
#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "core/store/revisions.h"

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

// The metadata index answers these lookups without touching the content; a vault that
// could not gain it (a read-only one) has its stored columns behind each item's content, and
// there reading connections of their own share that work out over the cores. They close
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
    // Parts without a reader are planned below.
    std::vector<std::thread> readers = startThreads(parts - 1, [&](size_t i) {
        const size_t part = i + 1;
        Connection reader;
        if (!reader.open(vaultPath)) return;
        chunk(reader.get(), part);
        held[part] = reader.heldElsewhere();
        done[part] = 1;
    });
    chunk(db, 0);
    for (std::thread& reader : readers) reader.join();
    for (size_t part = 1; part < parts; ++part)
        if (!done[part]) chunk(db, part);
    heldElsewhere = std::find(held.begin(), held.end(), 1) != held.end();
    return plans;
}

// The result line of each compared name, in the order of the names, and the counts.
class SyncLines {
public:
    SyncLines(const std::vector<std::string>& names, const SyncReport& report, SyncCounts& counts)
        : names_(names), lines_(names.size()), report_(report), counts_(counts) {}

    void fail(size_t k, std::string line) {
        lines_[k] = std::move(line);
        ++counts_.failures;
    }
    void upToDate(size_t k) { lines_[k] = upToDateLine(names_[k]); }

    // What the engine did with the changed file of name `k`.
    void stored(size_t k, const StoreFileResult& result) {
        switch (result.status) {
            // Another program may have stored this content since the plan was made.
            case StoreStatus::Unchanged: return upToDate(k);
            case StoreStatus::Stored:
                lines_[k] = storedLine(result, names_[k]);
                ++counts_.added;
                if (report_.committed) report_.committed(names_[k], result.revision);
                return;
            case StoreStatus::Refused:
                if (report_.refused) report_.refused(result.reason);
                return fail(k, fileInUseLine(names_[k]));
            case StoreStatus::Failed:
            case StoreStatus::NoRevisionLeft: break;
        }
        fail(k, storedLine(result, names_[k]));
    }

    void appendTo(SyncLog& log) const {
        for (const std::string& line : lines_)
            if (!line.empty()) log.push_back(line);
    }

private:
    const std::vector<std::string>& names_;
    std::vector<std::string> lines_;
    const SyncReport& report_;
    SyncCounts& counts_;
};

// Hands a changed file to the engine; false when it was settled here.
bool compareOne(size_t k, const std::string& name, const FileCrc& disk, const Plan& plan, SyncLines& lines) {
    if (disk.error != 0) {
        lines.fail(k, syncFailedLine(systemErrorText(disk.error), name));
        return false;
    }
    struct stat info {};
    const auto statted = [&] {
        if (::stat(name.c_str(), &info) == 0) return true;
        lines.fail(k, syncFailedLine(systemErrorText(errno), name));
        return false;
    };
    // An empty file is content like any other; a checksum of 0 over bytes tells nothing.
    ContentMark content{checksumText(disk), false};
    if (disk.crc == 0) {
        if (!statted()) return false;
        if (info.st_size != 0) return false;
        content.empty = true;
    }
    if (holdsContent(plan.stored->checksum, plan.stored->regsize, content)) {
        lines.upToDate(k);
        return false;
    }
    return content.empty || statted();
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

    SyncLines lines(names, report, counts);
    StoreEngine engine({vaultPath, filters, std::max(1u, std::thread::hardware_concurrency())});
    // The engine numbers the requests in the order they are made.
    std::vector<size_t> nameOfRequest;
    const auto settle = [&](std::chrono::milliseconds wait) {
        for (const StoreReport& done : engine.takeReports(wait)) lines.stored(nameOfRequest[done.index], done.result);
    };
    for (size_t k = 0; k < names.size(); ++k) {
        if (report.progress) report.progress->setPosition(static_cast<int>(k));
        const Plan& plan = plans[k];
        if (!plan.visit) continue;
        if (plan.stored && compareOne(k, names[k], checksums.result(k), plan, lines))
        {
            engine.submit({names[k], std::string(kSyncedDescription), plan.stored->category, SameAs::LatestRevision,
                           EmptyFiles::Stored});
            nameOfRequest.push_back(k);
        }
        if (report.progress && report.cancel) {
            settle(std::chrono::milliseconds(0));
            report.progress->setStatus("Synchronizing: " + shortName(names[k]));
            report.progress->repaint();
            if (report.cancel()) {
                counts.cancelled = true;
                engine.cancel();
                break;
            }
        } else if (report.committed) {
            settle(std::chrono::milliseconds(0));
        }
    }
    engine.close();
    while (!engine.done()) settle(std::chrono::milliseconds(100));
    lines.appendTo(log);
    return counts;
}

}  // namespace arkelon
