// A restore killed in the middle of writing a file leaves the file's temporary copy beside it;
// the next restore of that file removes it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "core/ops/restore_run.h"
#include "core/ops/store_file.h"
#include "core/store/connection.h"
#include "core/store/open_vault.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

using test::namesIn;

// Starts a restore of the one name from the vault, then polls wait() every 100 ms until it reports
// done. It hands back the first result, which may be empty.
std::optional<RestoreResult> restoreAll(const std::string& vault, const std::string& name) {
    RestoreRun run({vault, 1}, {name});
    while (!run.wait(std::chrono::milliseconds(100))) {}
    return run.results()[0];
}

TEST(RestoreLeftoverTest, ARestoreKilledWhileWritingLeavesATemporaryFileTheNextRestoreRemoves) {
    test::TempDir dir;
    const std::string vault = dir.file("v.ddb");
    test::writeEmptyVault(vault);
    // A fixed seed gives the same 1 MiB of bytes on every run, so any mismatch is repeatable.
    std::mt19937 random(3);
    std::string bytes(1 << 20, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    dir.write("docs/big.bin", bytes);
    const std::string target = dir.file("docs/big.bin");
    {
        Connection connection;
        ASSERT_TRUE(connection.open(vault));
        applyConnectionSettings(connection);
        const std::vector<std::string> filters;
        // The file is stored and then deleted, so the restore has to write it anew.
        ASSERT_EQ(storeFile(connection.get(), target, {"none", "none", filters}).status, StoreStatus::Stored);
    }
    fs::remove(target);

    // Killed outright once the file grows past 64 KiB: no handler of the program runs.
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction onLimit {};
        // Exceeding the file-size limit raises SIGXFSZ. The handler turns it into SIGKILL, so the
        // write stops in the middle.
        onLimit.sa_handler = [](int) { ::raise(SIGKILL); };
        ::sigaction(SIGXFSZ, &onLimit, nullptr);
        // A 64 KiB limit stops the 1 MiB file a sixteenth of the way through.
        const rlimit size{1 << 16, 1 << 16};
        ::setrlimit(RLIMIT_FSIZE, &size);
        restoreAll(vault, target);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have died by SIGKILL and not finished on its own.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::set<std::string> left = namesIn(dir.file("docs"));
    ASSERT_EQ(left.size(), 1u);
    // Only a hidden temporary copy named after the target is left, and no partial big.bin.
    EXPECT_TRUE(left.begin()->starts_with(".big.bin.")) << *left.begin();

    // This restore runs in the test process with no size limit, so it completes.
    const std::optional<RestoreResult> again = restoreAll(vault, target);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, RestoreStatus::Restored) << again->reason;
    // After the second restore the folder holds only the restored file: the leftover temporary
    // copy is gone.
    EXPECT_EQ(namesIn(dir.file("docs")), std::set<std::string>{"big.bin"});
    EXPECT_EQ(dir.read("docs/big.bin"), bytes);
}

}  // namespace
}  // namespace arkelon
