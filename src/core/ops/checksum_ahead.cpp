/*
 * Checksums a list of files ahead of the caller. The constructor starts up to eight threads, which
 * claim indices from a shared atomic counter, checksum each file, and publish the result with its
 * ready flag under the mutex. result() waits on the condition variable until that index's flag is
 * set. With no threads, result() computes the checksum on the caller's thread.
 */
#include "core/ops/checksum_ahead.h"

#include <algorithm>

#include "core/common/worker_threads.h"

namespace arkelon {

namespace {

// More readers than this only queue up on the disk.
constexpr unsigned kMaxReaders = 8;

}  // namespace

ChecksumAhead::ChecksumAhead(std::vector<std::string> paths)
    : paths_(std::move(paths)), results_(paths_.size()), ready_(paths_.size(), 0) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t readers = std::min<size_t>({cores, kMaxReaders, paths_.size()});
    // Fewer readers (or none: result() then reads itself) still give every checksum.
    workers_ = startThreads(readers, [this](size_t) { work(); });
}

ChecksumAhead::~ChecksumAhead() {
    // Workers test stop_ before claiming the next index, so the joins wait only for checksums
    // already under way.
    stop_ = true;
    for (std::thread& worker : workers_) worker.join();
}

FileCrc ChecksumAhead::compute(size_t index) const {
    return paths_[index].empty() ? FileCrc{} : fileChecksum(paths_[index]);
}

void ChecksumAhead::work() {
    while (!stop_) {
        const size_t index = next_++;
        if (index >= paths_.size()) return;
        const FileCrc crc = compute(index);
        {
            const std::lock_guard lock(mutex_);
            results_[index] = crc;
            ready_[index] = 1;
        }
        finished_.notify_all();
    }
}

FileCrc ChecksumAhead::result(size_t index) {
    if (workers_.empty()) return compute(index);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return ready_[index] != 0; });
    return results_[index];
}

}  // namespace arkelon
