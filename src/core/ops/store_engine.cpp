#include "core/ops/store_engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <variant>

#include "core/common/reason.h"
#include "core/common/worker_threads.h"
#include "core/pack/compression_filters.h"
#include "core/store/connection.h"
#include "core/store/kept_statements.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "core/store/write_transaction.h"

namespace arkelon {

namespace {

// What a worker keeps of its packing buffers between files.
constexpr size_t kKeptScratch = size_t{2} << 20;

uint64_t fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// SQLite builds each row it inserts in one piece: at its insert a file's content is held
// twice.
uint64_t rowPeakBytes(uint64_t content) { return 2 * content; }

// What a file holds at its peak: while it is packed, or once packed, at its insert.
uint64_t fileCharge(const std::string& path, const std::vector<std::string>& filters) {
    const uint64_t size = fileSize(path);
    return std::max(packingPeakBytes(size, isCompressible(shortName(path), filters)), rowPeakBytes(size));
}

StoreFileResult failedResult(Reason why) {
    StoreFileResult result;
    result.status = StoreStatus::Failed;
    result.reason = std::move(why);
    return result;
}

Reason unableToAdd(const std::string& path, std::string detail) {
    return {"Unable to add: " + shortName(path) + ".", std::move(detail)};
}

// The rows written since the last commit, reported only once it succeeds.
class Batch {
public:
    explicit Batch(sqlite3* db) : db_(db) {}

    bool open() const { return transaction_.has_value(); }
    uint64_t bytes() const { return bytes_; }
    std::chrono::steady_clock::time_point started() const { return started_; }

    // Opens the batch; false (with the reason) when the vault refused.
    bool begin(std::string& why) {
        transaction_.emplace(db_);
        if (transaction_->begun()) {
            started_ = std::chrono::steady_clock::now();
            return true;
        }
        why = failureReason(db_, transaction_->busy(), transaction_->errorText());
        transaction_.reset();
        return false;
    }

    void add(StoreReport written, std::string path, uint64_t bytes) {
        written_.push_back({std::move(written), std::move(path)});
        bytes_ += bytes;
    }

    // Commits; the rows become reports, stored or, when the commit failed, failed.
    std::vector<StoreReport> commit() {
        const bool committed = transaction_->commit();
        std::string why;
        if (!committed) why = failureReason(db_, transaction_->busy(), transaction_->errorText());
        transaction_.reset();
        std::vector<StoreReport> done;
        done.reserve(written_.size());
        for (Written& row : written_) {
            if (!committed) row.report.result = failedResult(unableToAdd(row.path, why));
            done.push_back(std::move(row.report));
        }
        written_.clear();
        bytes_ = 0;
        return done;
    }

private:
    struct Written {
        StoreReport report;
        std::string path;
    };

    sqlite3* db_;
    std::optional<WriteTransaction> transaction_;
    std::vector<Written> written_;
    uint64_t bytes_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace

StoreEngine::StoreEngine(StoreEngineSettings settings)
    : settings_(std::move(settings)), allowance_(settings_.bytesInFlight) {
    const unsigned wanted = settings_.workers < 1 ? 1 : settings_.workers;
    workersRunning_ = wanted;
    std::vector<std::thread> writer = startThreads(1, [this](size_t) { write(); });
    if (!writer.empty()) {
        writer_ = std::move(writer.front());
        workers_ = startThreads(wanted, [this](size_t) { work(); });
    }
    if (workers_.size() < wanted) {
        std::lock_guard lock(mutex_);
        workersRunning_ -= wanted - static_cast<unsigned>(workers_.size());
        // Without the writer or a single worker nothing can be stored: every request is told so.
        threadless_ = !writer_.joinable() || workers_.empty();
        if (threadless_) cancelled_ = closed_ = true;
        if (!writer_.joinable()) writerDone_ = true;
        changed_.notify_all();
    }
}

StoreEngine::~StoreEngine() {
    cancel();
    for (std::thread& worker : workers_) worker.join();
    if (writer_.joinable()) writer_.join();
}

bool StoreEngine::takenLater(const Queued& a, const Queued& b) {
    return a.charge != b.charge ? a.charge < b.charge : a.index > b.index;
}

size_t StoreEngine::submit(StoreRequest request) {
    const uint64_t charge = fileCharge(request.path, settings_.compressionFilters);
    std::lock_guard lock(mutex_);
    const size_t index = submitted_++;
    if (threadless_) {
        reports_.push_back({index, failedResult(unableToAdd(request.path, systemErrorText(EAGAIN)))});
        changed_.notify_all();
        return index;
    }
    if (cancelled_) return index;
    input_.push_back({charge, index, std::move(request)});
    std::push_heap(input_.begin(), input_.end(), takenLater);
    changed_.notify_all();
    return index;
}

void StoreEngine::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

void StoreEngine::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    closed_ = true;
    input_.clear();
    changed_.notify_all();
}

void StoreEngine::pause() {
    std::unique_lock lock(mutex_);
    if (cancelled_ || writerDone_) return;
    paused_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return writerParked_ || writerDone_; });
}

void StoreEngine::resume() {
    std::lock_guard lock(mutex_);
    paused_ = false;
    changed_.notify_all();
}

void StoreEngine::park() {
    std::unique_lock lock(mutex_);
    writerParked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !paused_ || cancelled_; });
    writerParked_ = false;
}

std::vector<StoreReport> StoreEngine::takeReports(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [this] { return !reports_.empty() || writerDone_; });
    std::vector<StoreReport> taken = std::move(reports_);
    reports_.clear();
    return taken;
}

bool StoreEngine::done() {
    std::lock_guard lock(mutex_);
    return writerDone_ && reports_.empty();
}

bool StoreEngine::inputEnded() const { return closed_ && input_.empty(); }

bool StoreEngine::reserve(uint64_t bytes) {
    std::unique_lock lock(mutex_);
    const uint64_t turn = allowance_.queue(bytes);
    changed_.wait(lock, [&] { return cancelled_ || (!paused_ && allowance_.admits(turn)); });
    if (cancelled_) {
        allowance_.withdraw(turn);
        return false;
    }
    allowance_.admit(turn);
    changed_.notify_all();
    return true;
}

void StoreEngine::release(uint64_t bytes) {
    std::lock_guard lock(mutex_);
    allowance_.release(bytes);
    changed_.notify_all();
}

void StoreEngine::report(size_t index, StoreFileResult result) {
    std::lock_guard lock(mutex_);
    reports_.push_back({index, std::move(result)});
    changed_.notify_all();
}

void StoreEngine::work() {
    // A connection of its own for the identical-content check, which never waits: while the
    // writer commits, the file is packed anyway and the writer's own check inside its
    // transaction refuses a content stored already.
    Connection reader;
    reader.setBusyTimeout(std::chrono::milliseconds(0));
    reader.open(settings_.vaultPath);
    const KeptStatements kept(reader.get());
    for (;;) {
        Queued next;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return cancelled_ || (!paused_ && (!input_.empty() || inputEnded())); });
            if (cancelled_ || input_.empty()) break;
            std::pop_heap(input_.begin(), input_.end(), takenLater);
            next = std::move(input_.back());
            input_.pop_back();
        }
        const uint64_t charge = next.charge;
        const size_t index = next.index;
        StoreRequest& request = next.request;
        if (!reserve(charge)) break;
        auto read = readFileToStore(reader.get(), request.path, settings_.compressionFilters, nullptr, request.sameAs,
                                    request.empty, request.storedName);
        trimPackingScratch(kKeptScratch);
        if (auto* ended = std::get_if<StoreFileResult>(&read)) {
            release(charge);
            report(index, std::move(*ended));
            continue;
        }
        // From here on only the packed bytes and the row made of them are to come: the rest of
        // the charge is free for others.
        FileToStore& file = std::get<FileToStore>(read);
        const uint64_t held = std::min<uint64_t>(charge, rowPeakBytes(file.packed.content.size()));
        release(charge - held);
        std::lock_guard lock(mutex_);
        packed_.push_back({index, std::move(request), std::move(file), held});
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    --workersRunning_;
    changed_.notify_all();
}

void StoreEngine::write() {
    Connection connection;
    const bool opened = connection.open(settings_.vaultPath);
    if (opened) {
        applyConnectionSettings(connection);
        // A batch that fits in the page cache takes the exclusive lock only to commit, so the
        // workers' reads go on meanwhile; a cache that overflows writes its pages one by one,
        // each time walking every dirty page. The pages' own bookkeeping takes a fifth again of
        // their size, and the cache only grows as far as a batch needs.
        const std::string cache = "PRAGMA cache_size=-" + std::to_string(settings_.batchBytes / 1024 * 3 / 2 + 8192) + ";";
        executeIgnoringResult(connection.get(), cache.c_str());
    }
    const KeptStatements kept(connection.get());
    Batch batch(connection.get());
    const auto commit = [&] {
        std::vector<StoreReport> done = batch.commit();
        std::lock_guard lock(mutex_);
        for (StoreReport& written : done) reports_.push_back(std::move(written));
        changed_.notify_all();
    };
    for (;;) {
        std::optional<Packed> item;
        bool finished = false;
        bool parking = false;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [this] {
                return !packed_.empty() || cancelled_ || paused_ || (inputEnded() && workersRunning_ == 0);
            };
            if (batch.open())
                changed_.wait_until(lock, batch.started() + settings_.batchAge, ready);
            else
                changed_.wait(lock, ready);
            if (paused_ && !cancelled_) {
                parking = true;
            } else if (!packed_.empty() && !cancelled_) {
                item.emplace(std::move(packed_.front()));
                packed_.pop_front();
            } else {
                finished = cancelled_ || (inputEnded() && workersRunning_ == 0 && packed_.empty());
            }
            if (cancelled_) {
                for (const Packed& dropped : packed_) allowance_.release(dropped.charge);
                packed_.clear();
                changed_.notify_all();
            }
        }
        if (parking) {
            if (batch.open()) commit();
            park();
            continue;
        }
        if (item) {
            std::string why;
            if (!opened) why = kVaultNotOpened;
            // A batch never grows past its size by a file that would not fit.
            const uint64_t bytes = item->file.packed.content.size();
            if (batch.open() && batch.bytes() > 0 && batch.bytes() + bytes > settings_.batchBytes) commit();
            if (opened && !batch.open()) batch.begin(why);
            if (!batch.open()) {
                release(item->charge);
                report(item->index, failedResult(unableToAdd(item->file.path, why)));
                continue;
            }
            StoreFileOptions options{item->request.description, item->request.category, settings_.compressionFilters};
            options.sameAs = item->request.sameAs;
            StoreFileResult result = storeReadFile(connection.get(), item->file, options);
            release(item->charge);
            if (result.status == StoreStatus::Stored) {
                batch.add({item->index, std::move(result)}, std::move(item->file.path), bytes);
            } else {
                const bool failed = result.status == StoreStatus::Failed;
                report(item->index, std::move(result));
                // Some failures (a full disk, an I/O error) roll back the whole batch, after which
                // each file would commit on its own while the batch's commit fails: settle it now.
                if (failed && batch.open()) commit();
            }
        }
        const bool old = batch.open() && std::chrono::steady_clock::now() >= batch.started() + settings_.batchAge;
        if (batch.open() && (finished || old || batch.bytes() >= settings_.batchBytes)) commit();
        if (finished) break;
    }
    std::lock_guard lock(mutex_);
    writerDone_ = true;
    changed_.notify_all();
}

}  // namespace arkelon
