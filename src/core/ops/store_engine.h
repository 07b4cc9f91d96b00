#pragma once
// The engine every bulk store runs on. Packing workers read each file once, check it against
// the vault and pack it, in parallel; one writer thread stores the results on a connection of
// its own, in batched transactions, so a sync to disk serves many files. Memory is bounded by
// the bytes in flight, not by the number of files, and a file is reported stored only once
// its batch has committed. Files are taken biggest first, so that the long ones overlap the
// many short ones instead of trailing after them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/ops/in_flight_allowance.h"
#include "core/ops/store_file.h"

namespace arkelon {

struct StoreRequest {
    std::string path;
    std::string description;
    std::string category;
    SameAs sameAs = SameAs::AnyRevision;
    EmptyFiles empty = EmptyFiles::Refused;
    // The name it is stored under; none: its path.
    std::string storedName = {};
};

struct StoreEngineSettings {
    std::string vaultPath;
    std::vector<std::string> compressionFilters;
    // Packing workers; with one, reading and packing still overlap with writing.
    unsigned workers = 1;
    // Bytes read, packed or being built into rows and not yet written; a bigger file travels
    // alone. Beside them the writer's page cache and the workers' kept buffers, the peak stays
    // well under 512 MiB.
    uint64_t bytesInFlight = uint64_t{352} << 20;
    // A batch commits once it holds this many bytes or is this old, and at the end.
    uint64_t batchBytes = uint64_t{32} << 20;
    std::chrono::milliseconds batchAge{500};
};

struct StoreReport {
    // The request's place in the order of submission.
    size_t index = 0;
    StoreFileResult result;
};

class StoreEngine {
public:
    explicit StoreEngine(StoreEngineSettings settings);
    // Cancels what is left and waits for the threads.
    ~StoreEngine();
    StoreEngine(const StoreEngine&) = delete;
    StoreEngine& operator=(const StoreEngine&) = delete;

    // Queues one file and returns its index. Two files of one path must not be queued in one run.
    size_t submit(StoreRequest request);
    // No more requests: what is queued is stored and committed.
    void close();
    // Stops between files: nothing more is read, what was written is committed and reported,
    // files not reached are never reported.
    void cancel();
    // Holds the run still while the user is asked whether to stop: no file is begun, the row
    // being written is finished and everything written is committed and reported before this
    // returns; a worker finishes reading the file in hand but nothing of it is stored.
    void pause();
    void resume();

    // Waits up to `wait` for reports and hands over those that arrived since the last call.
    std::vector<StoreReport> takeReports(std::chrono::milliseconds wait);
    // True once the engine has reported everything it will report.
    bool done();

private:
    struct Packed {
        size_t index;
        StoreRequest request;
        FileToStore file;
        // What it still holds of the allowance: its packed bytes.
        uint64_t charge;
    };

    struct Queued {
        // What packing the file will hold; the biggest go first.
        uint64_t charge;
        size_t index;
        StoreRequest request;
    };
    static bool takenLater(const Queued& a, const Queued& b);
    void work();
    void write();
    // False, reserving nothing, once the run was cancelled.
    bool reserve(uint64_t bytes);
    void release(uint64_t bytes);
    void report(size_t index, StoreFileResult result);
    // The writer's stop while paused, once what it wrote is committed.
    void park();
    bool inputEnded() const;

    const StoreEngineSettings settings_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // A heap by charge: a big file taken last would finish alone, long after the others.
    std::vector<Queued> input_;
    std::deque<Packed> packed_;
    std::vector<StoreReport> reports_;
    size_t submitted_ = 0;
    unsigned workersRunning_ = 0;
    InFlightAllowance allowance_;
    bool closed_ = false;
    bool cancelled_ = false;
    bool paused_ = false;
    bool writerParked_ = false;
    bool writerDone_ = false;
    bool threadless_ = false;
    std::vector<std::thread> workers_;
    std::thread writer_;
};

}  // namespace arkelon
