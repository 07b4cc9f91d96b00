/*
 * Verifies a vault in two halves that run side by side. One thread runs SQLite's integrity check
 * on the caller's connection. Meanwhile workers, each with a connection of its own, take rows one
 * at a time from a shared RowChecks, which hands out indexes under its mutex and holds each worker
 * until the byte allowance admits its row. The calling thread polls, reports progress and wakes
 * workers once cancelled, then joins every thread and folds the findings into a VerifyReport for
 * verifyReportLines.
 */
#include "core/ops/vault_verify.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "core/common/reason.h"
#include "core/common/worker_threads.h"
#include "core/ops/in_flight_allowance.h"
#include "core/pack/packing.h"
#include "core/store/connection.h"
#include "core/store/vault_check.h"

namespace arkelon {

namespace {

// The rows shared out to the workers, and what they found.
class RowChecks {
public:
    RowChecks(const VerifySettings& settings, std::vector<RowKey> rows, const std::atomic<bool>& cancelled)
        : settings_(settings), rows_(std::move(rows)), found_(rows_.size()), cancelled_(cancelled),
          allowance_(settings.bytesInFlight) {}

    // Each worker pulls rows until none are left or the run is cancelled. A worker whose
    // connection did not open still takes its rows and marks each with kVaultNotOpened.
    void work() {
        Connection connection;
        const bool opened = connection.open(settings_.vaultPath);
        for (;;) {
            std::unique_lock lock(mutex_);
            if (next_ >= rows_.size() || cancelled_) break;
            const size_t index = next_++;
            const RowKey& row = rows_[index];
            // A row is charged its stored and unpacked sizes, with negatives counted as zero: size
            // 4000 and regsize -1 charge 4000.
            const uint64_t charge = static_cast<uint64_t>(std::max<int64_t>(row.size, 0) + std::max<int64_t>(row.regsize, 0));
            const uint64_t turn = allowance_.queue(charge);
            // Waits under the lock for this turn. A turn cut short by cancelling is withdrawn
            // rather than admitted.
            changed_.wait(lock, [&] { return cancelled_ || allowance_.admits(turn); });
            if (cancelled_) {
                allowance_.withdraw(turn);
                break;
            }
            allowance_.admit(turn);
            // The row is read with the lock released, so other workers can be handed rows
            // meanwhile. found_[index] is written by this worker alone, since each index is handed
            // out once.
            lock.unlock();
            found_[index] = opened ? check(connection.get(), row) : std::string(kVaultNotOpened);
            lock.lock();
            // Returning the charge and notifying lets workers waiting for room, and the polling
            // thread, see the change.
            allowance_.release(charge);
            ++checked_;
            changed_.notify_all();
        }
        std::lock_guard lock(mutex_);
        ++ended_;
        changed_.notify_all();
    }

    // Waits a little for progress; true once `workers` have ended.
    bool wait(unsigned workers) {
        std::unique_lock lock(mutex_);
        // This 100 ms limit sets how often verifyVault calls progress.
        changed_.wait_for(lock, std::chrono::milliseconds(100), [&] { return ended_ == workers; });
        return ended_ == workers;
    }

    // Rouses workers blocked on the allowance so they see cancelled, which the caller sets without
    // this mutex.
    void wake() {
        std::lock_guard lock(mutex_);
        changed_.notify_all();
    }

    size_t checked() {
        std::lock_guard lock(mutex_);
        return checked_;
    }

    size_t total() const { return rows_.size(); }

    std::vector<ItemFault> faults() const {
        std::vector<ItemFault> faults;
        for (size_t i = 0; i < rows_.size(); ++i)
            if (!found_[i].empty()) faults.push_back({rows_[i].name, rows_[i].revision, found_[i]});
        return faults;
    }

private:
    static std::string check(sqlite3* db, const RowKey& row) {
        std::string what;
        std::string why;
        const bool read = readRowContent(db, row.rowid, [&](const StoredContent& stored, int64_t regsize) {
            what = contentFaultText(checkStoredContent(stored, row.name, regsize));
        }, why);
        // A row that cannot be read becomes a fault whose text carries the reader's reason.
        return read ? what : "it cannot be read: " + why;
    }

    const VerifySettings& settings_;
    const std::vector<RowKey> rows_;
    std::vector<std::string> found_;
    const std::atomic<bool>& cancelled_;
    std::mutex mutex_;
    std::condition_variable changed_;
    InFlightAllowance allowance_;
    size_t next_ = 0;
    size_t checked_ = 0;
    unsigned ended_ = 0;
};

}  // namespace

VerifyReport verifyVault(sqlite3* db, const VerifySettings& settings,
                         const std::function<void(size_t checked, size_t total)>& progress,
                         const std::atomic<bool>& cancelled) {
    VerifyReport report;
    std::string why;
    RowChecks checks(settings, rowKeys(db, why), cancelled);
    // SQLite's own check walks every page on this connection while the workers read the rows on
    // theirs, side by side rather than one after the other.
    std::vector<std::thread> fileCheck =
        startThreads(1, [&report, db](size_t) { report.fileFaults = integrityProblems(db); });
    // When no thread could be started, the file check runs here, before the rows.
    if (fileCheck.empty()) report.fileFaults = integrityProblems(db);
    std::vector<std::thread> workers =
        startThreads(std::max(settings.workers, 1u), [&checks](size_t) { checks.work(); });
    const auto running = static_cast<unsigned>(workers.size());
    // Not even one thread: the rows are checked here.
    if (running == 0) checks.work();
    // Loops until every started worker has ended, calling progress roughly every 100 ms.
    while (running > 0 && !checks.wait(running)) {
        if (cancelled) checks.wake();
        progress(checks.checked(), checks.total());
    }
    for (std::thread& worker : workers) worker.join();
    for (std::thread& check : fileCheck) check.join();
    if (!why.empty()) report.fileFaults.push_back("The items cannot all be listed: " + why);
    report.checked = checks.checked();
    // Cancelling after the last row was checked does not count: 10 of 10 checked is reported as
    // complete.
    report.cancelled = cancelled && report.checked < checks.total();
    report.itemFaults = checks.faults();
    return report;
}

std::vector<std::string> verifyReportLines(const VerifyReport& report) {
    std::vector<std::string> lines;
    for (const std::string& fault : report.fileFaults) lines.push_back("Vault file: " + fault);
    for (const ItemFault& fault : report.itemFaults)
        lines.push_back(fault.name + " (revision " + std::to_string(fault.revision) + "): " + fault.what + ".");
    // For 5 items with 2 damaged rows and file faults, the summary reads "Checked 5 items: 2
    // damaged; the vault file itself has faults."
    std::string summary = "Checked " + std::to_string(report.checked) + (report.checked == 1 ? " item" : " items");
    if (report.cancelled)
        summary += " before the check was stopped.";
    else if (report.sound())
        summary += ": the vault is sound.";
    else
        summary += ": " + std::to_string(report.itemFaults.size()) + " damaged" +
                   (report.fileFaults.empty() ? "." : "; the vault file itself has faults.");
    lines.push_back(summary);
    return lines;
}

}  // namespace arkelon
