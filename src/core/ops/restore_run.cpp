/*
 * Restores many named items on worker threads. Each thread pulls indexes from a shared counter,
 * works on its own Connection and stores one result per name. The mutex and changed_ guard the
 * counters the caller watches: finished_ for progress, running_ for the end, and acknowledged_
 * with cancelled_ for admitting the next file. The caller polls wait(), reports shown names
 * through acknowledge(), and reads results() once wait() returns true.
 */
#include "core/ops/restore_run.h"


#include "core/common/file_bytes.h"
#include "core/common/reason.h"
#include "core/common/worker_threads.h"
#include "core/ops/item_write.h"
#include "core/pack/checksum.h"
#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"
#include "core/store/revisions.h"
#include "core/store/statement.h"

namespace arkelon {

RestoreRun::RestoreRun(RestoreSettings settings, std::vector<std::string> names)
    : settings_(std::move(settings)), names_(std::move(names)), results_(names_.size()) {
    const unsigned wanted = settings_.workers < 1 ? 1 : settings_.workers;
    // running_ is set before any thread starts, because a started thread may already finish and
    // decrement it. The count of threads that failed to start is then taken off under the lock.
    running_ = wanted;
    workers_ = startThreads(wanted, [this](size_t) { work(); });
    if (workers_.size() < wanted) {
        std::lock_guard lock(mutex_);
        running_ -= wanted - static_cast<unsigned>(workers_.size());
    }
    // Not even one thread: the files are written here, one after the other.
    if (workers_.empty()) {
        // Here work() runs on the calling thread, so the constructor returns only after it has
        // ended.
        running_ = 1;
        work();
    }
}

RestoreRun::~RestoreRun() {
    cancel();
    for (std::thread& worker : workers_) worker.join();
}

void RestoreRun::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
}

bool RestoreRun::wait(std::chrono::milliseconds wait, size_t seen) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return running_ == 0 || (seen != static_cast<size_t>(-1) && finished_ > seen); });
    return running_ == 0;
}

void RestoreRun::acknowledge(size_t count) {
    std::lock_guard lock(mutex_);
    acknowledged_ = count;
    changed_.notify_all();
}

bool RestoreRun::admitted(size_t index) {
    if (settings_.lookahead == 0) return !cancelled_;
    std::unique_lock lock(mutex_);
    // With lookahead 4 and 10 names acknowledged, indexes up to 13 start and index 14 waits.
    // cancel() wakes it, and the worker then stops without writing.
    changed_.wait(lock, [&] { return cancelled_ || index < acknowledged_ + settings_.lookahead; });
    return !cancelled_;
}

RestoreResult RestoreRun::restoreOne(Connection& connection, const std::string& name) const {
    sqlite3* db = connection.get();
    const bool fromFile = hasSourceFile(db, name);
    if (connection.heldElsewhere()) return {RestoreStatus::Failed, vaultInUseReason(settings_.vaultPath).headline};
    if (!fromFile) return {RestoreStatus::NoSourceFile, {}};
    if (!namesAPathHere(name)) return {RestoreStatus::NotAPath, std::string(kNotAPathHere)};
    // Also when the file turns out to be up to date.
    leftovers_.removeFor(name);
    const ItemKey key{name, latestRevision(db, name)};
    // The file on disk is read only when a setting would act on the comparison. A matching file is
    // UpToDate only with skipUpToDate, a differing one is Differs only without replaceDiffering,
    // and in every other case the file is written again. A stored checksum of "0" never matches.
    if ((settings_.skipUpToDate || !settings_.replaceDiffering) && pathExists(name)) {
        const auto stored = storedRevision(db, name, key.revision);
        const FileCrc disk = fileChecksum(name);
        if (disk.error == kNotRegularFile) return {RestoreStatus::Failed, systemErrorText(disk.error)};
        const bool same = stored && stored->checksum != "0" && checksumText(disk) == stored->checksum;
        if (same && settings_.skipUpToDate) return {RestoreStatus::UpToDate, {}};
        if (!same && !settings_.replaceDiffering) return {RestoreStatus::Differs, {}};
    }
    NullProgress quiet;
    const ItemWrite written = writeItemToSource(db, key, quiet, &leftovers_);
    if (!written) return {RestoreStatus::Failed, written.reason};
    return {RestoreStatus::Restored, {}};
}

void RestoreRun::work() {
    Connection connection;
    const bool opened = connection.open(settings_.vaultPath);
    // next_++ hands each index to one thread only, so each results_ slot has a single writer. An
    // index taken when admitted() refuses stays without a result. A connection that failed to open
    // still records Failed for every name it takes.
    for (size_t k = next_++; k < names_.size() && admitted(k); k = next_++) {
        results_[k] = opened ? restoreOne(connection, names_[k])
                             : RestoreResult{RestoreStatus::Failed, std::string(kVaultNotOpened)};
        std::lock_guard lock(mutex_);
        ++finished_;
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    --running_;
    changed_.notify_all();
}

}  // namespace arkelon
