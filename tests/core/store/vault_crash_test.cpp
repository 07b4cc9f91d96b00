// Kills a process with SIGKILL at random moments while it writes to a secure vault or converts
// a plain one, then checks that the vault opens with its key, is intact, keeps every change
// reported as committed, and that nothing of it lies on disk in clear.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "core/crypto/cipher_vfs.h"
#include "core/crypto/vault_encryption.h"
#include "core/ports/progress.h"
#include "core/store/open_vault.h"
#include "core/store/statement.h"
#include "support/scripted_prompts.h"
#include "support/shown.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

const std::string kKey = "crash-test-key-77";
const std::string kMarker = "CLEAR-CONTENT-MARKER";
constexpr int kRuns = 50;

std::string readAll(const fs::path& path) {
    std::string bytes(fs::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Item i: a recognisable name and a content whose length depends on i.
std::string itemName(int i) { return "/docs/item" + std::to_string(i) + ".txt"; }
std::string itemContent(int i) { return kMarker + std::string(static_cast<size_t>(i * 997 % 20000), 'c'); }

bool insertItem(sqlite3* db, int i) {
    const std::string content = itemContent(i);
    Statement insert(db, "insert into vault values (?,'zip',?,'',?,'d',0,'NONE','0','no','NONE',1,'x')");
    return insert.bind(itemName(i))
        .bind(static_cast<int64_t>(content.size()))
        .bindBlob({reinterpret_cast<const unsigned char*>(content.data()), content.size()})
        .execute();
}

struct Outcome {
    std::vector<int> reported;
    double elapsedMs = 0;
};

// Runs `work` in a child that reports through the pipe, and kills it after `delay`.
template <class Work>
Outcome runChild(Work work, std::chrono::microseconds delay) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (delay.count() > 0) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    Outcome outcome;
    int value = 0;
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) outcome.reported.push_back(value);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

void report(int fd, int value) {
    if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(2);
}

// Files of the folder that hold a database header or item content in clear.
std::vector<std::string> clearFiles(const test::TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string bytes = readAll(entry.path());
        if (bytes.find("SQLite format 3") != std::string::npos || bytes.find(kMarker) != std::string::npos)
            found.push_back(entry.path().filename().string());
    }
    return found;
}

// Opens the secure vault with its key and returns its item names, after an integrity check.
std::vector<std::string> checkSecureVault(const std::string& path) {
    std::vector<std::string> names;
    attachVaultKey(path, kKey);
    {
        Connection connection;
        EXPECT_TRUE(connection.open(path));
        Statement check(connection.get(), "PRAGMA integrity_check");
        EXPECT_TRUE(check.nextRow(1));
        EXPECT_EQ(check.text(0), "ok");
        Statement rows(connection.get(), "select name, content from vault");
        while (rows.nextRow(2)) {
            names.push_back(rows.text(0));
            const auto blob = rows.blob(1);
            const int i = std::stoi(names.back().substr(10));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data()), blob.size()), itemContent(i));
        }
    }
    detachVaultKey(path);
    return names;
}

TEST(VaultCrashTest, KilledWriterLosesAtMostTheChangeInFlight) {
    test::TempDir dir;
    const std::string path = dir.file("v.ddbs");
    test::ScriptedPrompts prompts;
    NullProgress progress;
    test::writeEmptyVault(dir.file("v.ddb"));
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(dir.file("v.ddb"), kKey, progress)));
    const std::string empty = readAll(path);
    std::mt19937 random(7);
    for (int run = 0; run < kRuns; ++run) {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        writeAll(path, empty);
        const Outcome outcome = runChild(
            [&](int fd) {
                attachVaultKey(path, kKey);
                Connection connection;
                if (!connection.open(path)) ::_exit(3);
                applyConnectionSettings(connection);
                for (int i = 0;; ++i) {
                    if (!insertItem(connection.get(), i)) ::_exit(4);
                    report(fd, i);
                }
            },
            std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 40000)(random)));
        SCOPED_TRACE("run " + std::to_string(run) + ", committed " + std::to_string(outcome.reported.size()));
        EXPECT_EQ(clearFiles(dir), std::vector<std::string>{});
        const std::vector<std::string> names = checkSecureVault(path);
        EXPECT_GE(names.size(), outcome.reported.size());
        EXPECT_LE(names.size(), outcome.reported.size() + 1);
        for (const int i : outcome.reported) EXPECT_NE(std::find(names.begin(), names.end(), itemName(i)), names.end());
        EXPECT_EQ(clearFiles(dir), std::vector<std::string>{});
    }
}

TEST(VaultCrashTest, KilledConversionLeavesEitherVaultWhole) {
    test::TempDir dir;
    const std::string plain = dir.file("v.ddb");
    const std::string secure = plain + "s";
    test::writeEmptyVault(plain);
    constexpr int kItems = 300;
    {
        Connection connection;
        ASSERT_TRUE(connection.open(plain));
        executeIgnoringResult(connection.get(), "begin");
        for (int i = 0; i < kItems; ++i) ASSERT_TRUE(insertItem(connection.get(), i));
        executeIgnoringResult(connection.get(), "commit");
    }
    const std::string original = readAll(plain);
    auto convert = [&](int fd) {
        test::ScriptedPrompts prompts;
        NullProgress progress;
        if (test::shown(prompts, encryptVaultFile(plain, kKey, progress))) report(fd, 1);
    };
    // Kill moments spread over the whole conversion, as long as it takes here.
    double fullMs = 0;
    for (int run = 0; run < 3; ++run) {
        writeAll(plain, original);
        fs::remove(secure);
        fullMs = std::max(fullMs, runChild(convert, std::chrono::microseconds(0)).elapsedMs);
    }
    std::mt19937 random(11);
    for (int run = 0; run < kRuns; ++run) {
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        writeAll(plain, original);
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<int>(0, static_cast<int>(fullMs * 2000))(random));
        const Outcome outcome = runChild(convert, delay);
        SCOPED_TRACE("run " + std::to_string(run));
        const bool converted = fs::exists(secure);
        if (!outcome.reported.empty()) {
            EXPECT_TRUE(converted);
            EXPECT_FALSE(fs::exists(plain));
        }
        if (converted) {
            EXPECT_EQ(checkSecureVault(secure).size(), static_cast<size_t>(kItems));
        } else {
            EXPECT_EQ(readAll(plain), original);
        }
        // Only the untouched plain vault itself may hold clear text.
        const std::vector<std::string> clear = clearFiles(dir);
        EXPECT_TRUE(clear.empty() || (clear == std::vector<std::string>{"v.ddb"} && readAll(plain) == original));
    }
}

}  // namespace
}  // namespace arkelon
