#pragma once
// Proving a vault end to end: SQLite checks the file's pages and indexes, then every row is
// read back on worker threads, each with a connection of its own, unpacked and checked against
// its checksum and its file's length. Nothing is written.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/pack/packing.h"

namespace arkelon {

struct ItemFault {
    std::string name;
    int64_t revision = 0;
    std::string what;
};

struct VerifyReport {
    // SQLite's findings about the file.
    std::vector<std::string> fileFaults;
    // The rows that do not read back as they were stored, in the file's order.
    std::vector<ItemFault> itemFaults;
    size_t checked = 0;
    bool cancelled = false;

    bool sound() const { return fileFaults.empty() && itemFaults.empty() && !cancelled; }
};

struct VerifySettings {
    std::string vaultPath;
    unsigned workers = 1;
    // Bytes of content read and unpacked at once; a bigger item is read alone.
    uint64_t bytesInFlight = uint64_t{256} << 20;
};

// Runs on `db`, the open vault, and on connections of its own to the same path. `progress` is
// called on this thread now and then with the items checked and their number; `cancelled`
// stops the run between items.
VerifyReport verifyVault(sqlite3* db, const VerifySettings& settings,
                         const std::function<void(size_t checked, size_t total)>& progress,
                         const std::atomic<bool>& cancelled);

// One line per finding, as the tool prints them and the window's log shows them.
std::vector<std::string> verifyReportLines(const VerifyReport& report);

}  // namespace arkelon
