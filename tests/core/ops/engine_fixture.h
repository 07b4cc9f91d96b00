#pragma once
// What the storage engine's tests share: folders of sample files, the vault's rows as text,
// and runs of the engine in a child process with a deadline, so that a hang fails the test
// instead of holding up the run.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/ops/store_engine.h"

namespace arkelon::test {

// In the bytes of every sample file that is stored as it is, so that a secure vault shows
// whether any of it reached the disk in clear.
inline const std::string kClearMarker = "CLEAR-CONTENT-MARKER";

// The user's compression filter the samples use: ".dat" files are stored as they are.
inline const std::vector<std::string> kSampleFilters{"dat"};

// Writes `count` files of small to medium sizes into `folder` (made if missing) and returns
// their full paths: text that compresses, bytes that do not, both stored raw or in an archive.
std::vector<std::string> writeSampleFiles(const std::string& folder, int count);

// The checksum text a file's bytes get when stored.
std::string checksumOfFile(const std::string& path);

// Every row of the vault as "name|revision|type|checksum|regsize|keyword|category|date|size|content
// in hex", ordered by name and revision.
std::vector<std::string> vaultRows(const std::string& vaultPath);

// PRAGMA integrity_check's first answer, or why the vault could not be read.
std::string integrityOf(const std::string& vaultPath);

std::vector<StoreRequest> requestsFor(const std::vector<std::string>& paths);

struct EnginePlan {
    StoreEngineSettings settings;
    std::vector<StoreRequest> requests;
    // Cancels once this many files were reported stored; never when 0.
    size_t cancelAfterStored = 0;
};

// The reports in the order they arrived, once the engine said it was done; nothing when it was
// still running at the deadline.
std::optional<std::vector<StoreReport>> runEngineWithin(std::chrono::seconds deadline, const EnginePlan& plan);

}  // namespace arkelon::test
