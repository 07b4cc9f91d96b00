#pragma once
// The scanners SANE finds, read in this process. One object per session: SANE is started with
// it and ended with it. Backends end their reader threads by asynchronous cancellation, which can
// leave a lock of the C library held for good, so the window reads through IsolatedScanner,
// which runs this in a process of its own.
#include <functional>
#include <mutex>

#include "core/ports/scanner.h"

namespace arkelon {

class SaneScanner final : public Scanner {
public:
    SaneScanner();
    ~SaneScanner() override;
    SaneScanner(const SaneScanner&) = delete;
    SaneScanner& operator=(const SaneScanner&) = delete;

    std::vector<ScanSource> sources() override;
    bool isAvailable(size_t index) override;
    ScanResult acquire(size_t index) override;
    // As acquire(), telling `settled` the result before the device is let go: letting go after
    // a failure or a cancel is where a backend can hang.
    using Settled = std::function<void(const ScanResult&)>;
    ScanResult acquire(size_t index, const Settled& settled);
    void cancel() override;

private:
    bool started_ = false;
    std::vector<ScanSource> sources_;
    // The device being read, for cancel() from another thread.
    std::mutex mutex_;
    void* scanning_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace arkelon
