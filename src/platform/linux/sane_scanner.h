#pragma once
// The scanners SANE finds. One object per dialog: SANE is started with it and ended with it.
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
