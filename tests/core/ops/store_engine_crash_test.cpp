// Kills a process with SIGKILL at random moments while the storage engine fills a vault, plain or
// secure, then checks that the vault opens (with its key), is intact, holds every file reported
// stored with its checksum, and that nothing of a secure vault lies on disk in clear.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/crypto/cipher_vfs.h"
#include "core/crypto/vault_encryption.h"
#include "core/ops/store_engine.h"
#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "engine_fixture.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

constexpr int kRuns = 50;
constexpr int kFiles = 200;
const std::string kKey = "engine-crash-key-19";

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Stores every file, writing the index of each one reported stored to `fd` as it arrives.
void storeAll(const std::string& vaultPath, const std::vector<std::string>& paths, int fd) {
    StoreEngineSettings settings;
    settings.vaultPath = vaultPath;
    settings.compressionFilters = test::kSampleFilters;
    settings.workers = 2;
    // Many small batches, so that kills fall before, during and after commits.
    settings.batchBytes = 64 << 10;
    settings.batchAge = std::chrono::milliseconds(20);
    StoreEngine engine(settings);
    for (const StoreRequest& request : test::requestsFor(paths)) engine.submit(request);
    engine.close();
    while (!engine.done()) {
        for (const StoreReport& report : engine.takeReports(std::chrono::milliseconds(5))) {
            // A file the engine did not store ends the run, saying why, for the test's output.
            if (report.result.status != StoreStatus::Stored) {
                std::fprintf(stderr, "Not stored (status %d): %s %s\n", static_cast<int>(report.result.status),
                             report.result.reason.headline.c_str(), report.result.reason.detail.c_str());
                ::_exit(3);
            }
            const size_t index = report.index;
            if (::write(fd, &index, sizeof index) != static_cast<ssize_t>(sizeof index)) ::_exit(2);
        }
    }
}

struct Run {
    std::vector<size_t> reported;
    double elapsedMs = 0;
    // The child's wait status.
    int status = 0;
};

// Runs the engine in a child and kills it after `delay`, or lets it finish when there is none.
Run runChild(const std::string& vaultPath, const std::vector<std::string>& paths, std::chrono::microseconds delay) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        ::close(fds[0]);
        storeAll(vaultPath, paths, fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (delay.count() > 0) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    Run run;
    size_t index = 0;
    while (::read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) run.reported.push_back(index);
    ::close(fds[0]);
    ::waitpid(child, &run.status, 0);
    run.elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// Files of the vault's folder (the vault and its journal) that hold a database header or a
// sample's bytes in clear.
std::vector<std::string> clearFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string bytes = readAll(entry.path());
        if (bytes.find("SQLite format 3") != std::string::npos || bytes.find(test::kClearMarker) != std::string::npos)
            found.push_back(entry.path().filename().string());
    }
    return found;
}

// The vault's names with their checksum, after checking that every row is whole and stored once.
std::map<std::string, std::string> checkedRows(const std::string& vaultPath) {
    EXPECT_EQ(test::integrityOf(vaultPath), "ok");
    Connection connection;
    EXPECT_TRUE(connection.open(vaultPath));
    Statement rows(connection.get(), "select name, revision, checksum, size = length(content) from vault");
    std::map<std::string, std::string> found;
    while (rows.nextRow(4)) {
        EXPECT_EQ(rows.integer(1), 1) << rows.text(0);
        EXPECT_EQ(rows.integer(3), 1) << rows.text(0);
        EXPECT_TRUE(found.emplace(rows.text(0), rows.text(2)).second) << rows.text(0);
    }
    EXPECT_EQ(rows.error(), 0) << rows.errorText();
    return found;
}

void killRunsAtRandomMoments(bool secure, unsigned seed) {
    test::TempDir dir;
    const std::vector<std::string> paths = test::writeSampleFiles(dir.file("files"), kFiles);
    std::map<std::string, std::string> checksums;
    for (const std::string& path : paths) checksums[path] = test::checksumOfFile(path);
    const std::string folder = dir.file("vault");
    fs::create_directory(folder);
    std::string vaultPath = folder + "/v.ddb";
    test::writeEmptyVault(vaultPath);
    if (secure) {
        NullProgress progress;
        ASSERT_TRUE(encryptVaultFile(vaultPath, kKey, progress).ok);
        vaultPath += "s";
        ASSERT_TRUE(attachVaultKey(vaultPath, kKey));
    }
    const std::string empty = readAll(vaultPath);
    const auto fresh = [&] {
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        writeAll(vaultPath, empty);
    };

    // Kill moments spread over a whole run, as long as it takes here; the quickest of a few, as
    // the first runs also warm the caches.
    double fullMs = 1e9;
    for (int run = 0; run < 3; ++run) {
        fresh();
        const Run whole = runChild(vaultPath, paths, std::chrono::microseconds(0));
        ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0) << whole.status;
        ASSERT_EQ(whole.reported.size(), paths.size());
        fullMs = std::min(fullMs, whole.elapsedMs);
    }
    std::mt19937 random(seed);
    for (int run = 0; run < kRuns; ++run) {
        fresh();
        const auto delay =
            std::chrono::microseconds(std::uniform_int_distribution<int>(1, static_cast<int>(fullMs * 1000))(random));
        const Run killed = runChild(vaultPath, paths, delay);
        SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay.count()) + " us, " +
                     std::to_string(killed.reported.size()) + " reported stored");
        EXPECT_TRUE(WIFSIGNALED(killed.status) || (WIFEXITED(killed.status) && WEXITSTATUS(killed.status) == 0))
            << killed.status;
        if (secure) {
            EXPECT_EQ(clearFiles(folder), std::vector<std::string>{});
        }
        const std::map<std::string, std::string> rows = checkedRows(vaultPath);
        for (const auto& [name, checksum] : rows) EXPECT_EQ(checksum, checksums[name]) << name;
        for (const size_t index : killed.reported) {
            ASSERT_LT(index, paths.size());
            EXPECT_EQ(rows.count(paths[index]), 1u) << paths[index];
        }
        if (secure) {
            EXPECT_EQ(clearFiles(folder), std::vector<std::string>{});
        }
    }
    if (secure) detachVaultKey(vaultPath);
}

TEST(StoreEngineCrash, AKilledRunOnAPlainVaultKeepsEveryFileReportedStored) { killRunsAtRandomMoments(false, 5); }

TEST(StoreEngineCrash, AKilledRunOnASecureVaultKeepsEveryFileReportedStoredAndNothingInClear) {
    killRunsAtRandomMoments(true, 9);
}

}  // namespace
}  // namespace arkelon
