#pragma once
// Writing the newest revision of many items back to their source paths, on worker threads that
// each read rows on a connection of their own and unpack them. Every file is written under a
// temporary name in its folder and renamed into place, so a crash never leaves half a file
// where the user's file was; what a run killed outright left there is removed by the next.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/common/file_write_out.h"

namespace arkelon {

class Connection;

enum class RestoreStatus { Restored, UpToDate, NoSourceFile, NotAPath, Differs, Failed };

struct RestoreResult {
    RestoreStatus status = RestoreStatus::Failed;
    // Why it failed, in the system's or SQLite's words ("Error: ...").
    std::string reason;
};

struct RestoreSettings {
    std::string vaultPath;
    unsigned workers = 1;
    // A file already there that holds the stored content is left as it is.
    bool skipUpToDate = false;
    // A file already there with other content is replaced; otherwise it is reported Differs.
    bool replaceDiffering = true;
    // How many files may be started beyond those acknowledged; 0: no limit. A window that shows
    // and may cancel each file keeps the workers this close to what it has shown.
    size_t lookahead = 0;
};

class RestoreRun {
public:
    RestoreRun(RestoreSettings settings, std::vector<std::string> names);
    // Cancels what is left and waits for the workers.
    ~RestoreRun();
    RestoreRun(const RestoreRun&) = delete;
    RestoreRun& operator=(const RestoreRun&) = delete;

    // Stops between files: the files being written are finished, the rest are never reached.
    void cancel();
    // Waits up to `wait`, or until more than `seen` names are finished; true once the workers
    // have ended.
    bool wait(std::chrono::milliseconds wait, size_t seen = static_cast<size_t>(-1));
    // The first `count` names were shown: the workers may start up to `lookahead` beyond them.
    void acknowledge(size_t count);
    // How many names have their result.
    size_t finished() const { return finished_.load(); }
    // One per name, in the order given; none for a name not reached. Read once wait() is true.
    const std::vector<std::optional<RestoreResult>>& results() const { return results_; }

private:
    void work();
    bool admitted(size_t index);
    RestoreResult restoreOne(Connection& connection, const std::string& name) const;

    const RestoreSettings settings_;
    const std::vector<std::string> names_;
    std::vector<std::optional<RestoreResult>> results_;
    std::atomic<size_t> next_{0};
    size_t acknowledged_ = 0;
    std::atomic<size_t> finished_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned running_ = 0;
    // Shared by the workers.
    mutable StaleTemporaries leftovers_;
    std::vector<std::thread> workers_;
};

}  // namespace arkelon
