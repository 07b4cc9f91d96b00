#pragma once
// Checksums files on the machine's cores ahead of a caller that takes the results in order,
// so that a run over unchanged files costs about one parallel read of them.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/pack/checksum.h"

namespace arkelon {

class ChecksumAhead {
public:
    // An empty path is never read; its result is a CRC of 0.
    explicit ChecksumAhead(std::vector<std::string> paths);
    // Stops the reading ahead; files not yet started are not read.
    ~ChecksumAhead();
    ChecksumAhead(const ChecksumAhead&) = delete;
    ChecksumAhead& operator=(const ChecksumAhead&) = delete;

    // Waits for the checksum of paths[index].
    FileCrc result(size_t index);

private:
    void work();
    FileCrc compute(size_t index) const;

    std::vector<std::string> paths_;
    std::vector<FileCrc> results_;
    std::vector<char> ready_;
    std::atomic<size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
};

}  // namespace arkelon
