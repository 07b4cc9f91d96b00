#include "core/ops/vault_backup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// Writes past `limit` bytes fail with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(VaultBackupCopy, CopiesTheFileUnderItsNameReplacingAnOldCopy) {
    test::TempDir dir;
    fs::create_directories(dir.file("Backup"));
    const std::string content(3 * 1024 * 1024 + 5, 'v');
    dir.write("my vault.ddbs", content);
    dir.write("Backup/my vault.ddbs", "old copy");
    std::string copied;
    ASSERT_TRUE(copyVaultFile(dir.file("my vault.ddbs"), dir.file("Backup"), copied).ok);
    EXPECT_EQ(copied, dir.file("Backup/my vault.ddbs"));
    EXPECT_EQ(dir.read("Backup/my vault.ddbs"), content);
    EXPECT_EQ(namesIn(dir.file("Backup")), std::vector<std::string>{"my vault.ddbs"});
}

TEST(VaultBackupCopy, AFailedCopyLeavesNoPartialFileAndSaysWhy) {
    test::TempDir dir;
    fs::create_directories(dir.file("Backup"));
    dir.write("v.ddb", std::string(4 * 1024 * 1024, 'v'));
    std::string copied;
    Outcome outcome;
    {
        const FileSizeLimit full(1024 * 1024);
        outcome = copyVaultFile(dir.file("v.ddb"), dir.file("Backup"), copied);
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.reason.detail, "Error: File too large");
    EXPECT_TRUE(namesIn(dir.file("Backup")).empty());

    EXPECT_FALSE(copyVaultFile(dir.file("absent.ddb"), dir.file("Backup"), copied).ok);
    EXPECT_FALSE(copyVaultFile(dir.file("v.ddb"), dir.file("no folder"), copied).ok);
    EXPECT_TRUE(namesIn(dir.file("Backup")).empty());
}

}  // namespace
}  // namespace arkelon
