#pragma once
// The scanners, each read by `arkelon-cli scan` in a process of its own. SANE's backends stop
// their reader threads by asynchronous cancellation, which can leave a lock of the C library
// held for good after a failed or cancelled scan; then only that process is lost, never the
// window, and a scanner that stops answering is let go of after a short wait.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

#include "core/ports/scanner.h"

namespace arkelon {

// The exit statuses of `arkelon-cli scan` beside 0 (a page) and 1 (a failure in the device's words).
inline constexpr int kScanExitNoImage = 3;
inline constexpr int kScanExitCancelled = 4;

class IsolatedScanner final : public Scanner {
public:
    explicit IsolatedScanner(std::string cliPath);

    std::vector<ScanSource> sources() override;
    bool isAvailable(size_t index) override;
    ScanResult acquire(size_t index) override;
    void cancel() override;

private:
    // Registers the running scan, stopping it at once when a cancel came first.
    void startWatching(pid_t child);
    // True when the scan was cancelled; `overdue` once it has had time to end by itself.
    bool cancelAsked(bool& overdue);
    bool stopWatching();

    std::string cli_;
    std::vector<ScanSource> sources_;
    std::mutex mutex_;
    pid_t running_ = 0;
    std::optional<std::chrono::steady_clock::time_point> cancelledAt_;
};

}  // namespace arkelon
