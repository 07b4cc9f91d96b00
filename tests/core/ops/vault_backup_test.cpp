// The disc backup's copy over real vault files, with other processes writing to them.
#include "core/ops/vault_backup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>

#include "core/ops/store_file.h"
#include "support/noise.h"
#include "support/opened_vault.h"
#include "support/writing_process.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Writer;
using test::WritingProcess;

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

class VaultBackupTest : public ::testing::Test {
protected:
    VaultBackupTest() {
        fs::create_directories(backup);
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            // Bytes that do not deflate fill pages of their own, which a writer can overwrite.
            dir().write(name, test::noise(30000, static_cast<uint32_t>(name[0])));
            storeFile(opened.db(), dir().file(name), {"mine", "none", filters});
        }
        // Only the copy's own reads, not the vault's, are to answer for what it holds.
        opened.vault.connection.close();
        opened.vault.connection.setBusyTimeout(50ms);
    }
    const test::TempDir& dir() const { return opened.dir; }
    BackupCopy copy() {
        if (!opened.vault.connection) opened.vault.connection.open(opened.path);
        return makeBackupCopy(opened.vault, backup, 2, [](size_t, size_t) {});
    }
    // What the copy holds, by its own connection.
    std::string keywordsOf(const std::string& path) const {
        return test::queryText(path, "select group_concat(keyword, ',') from vault");
    }

    test::OpenedVault opened;
    std::vector<std::string> filters;
    std::string backup = opened.dir.file("Backup");
};

TEST_F(VaultBackupTest, CopiesTheVaultUnderItsNameReplacingAnOldCopy) {
    dir().write("Backup/v.ddb", "old copy");
    const BackupCopy made = copy();
    ASSERT_EQ(made.status, BackupCopyStatus::Copied) << made.reason.headline;
    EXPECT_EQ(made.path, backup + "/v.ddb");
    EXPECT_EQ(dir().read("Backup/v.ddb"), dir().read("v.ddb"));
    EXPECT_EQ(namesIn(backup), std::vector<std::string>{"v.ddb"});
}

TEST_F(VaultBackupTest, AFailedCopyLeavesNoPartialFileAndSaysWhy) {
    BackupCopy made;
    {
        const FileSizeLimit full(16 * 1024);
        made = copy();
    }
    EXPECT_EQ(made.status, BackupCopyStatus::NotCopied);
    EXPECT_EQ(made.reason.detail, "Error: File too large");
    EXPECT_TRUE(namesIn(backup).empty());

    backup = dir().file("no folder");
    EXPECT_EQ(copy().status, BackupCopyStatus::NotCopied);
    EXPECT_FALSE(fs::exists(backup));
}

// A writer killed halfway through its transaction left its changes in the vault file and the
// old pages in its journal: the copy holds the vault as it was before that transaction.
TEST_F(VaultBackupTest, AChangeLeftHalfWrittenByACrashIsRolledBackBeforeTheCopy) {
    const std::string before = dir().read("v.ddb");
    {
        WritingProcess writer(opened.path, Writer::Spilled);
        ASSERT_TRUE(writer.started());
        writer.kill();
    }
    ASSERT_TRUE(fs::exists(opened.path + "-journal"));
    ASSERT_NE(dir().read("v.ddb"), before) << "the writer's changes reached the vault file";

    const BackupCopy made = copy();
    ASSERT_EQ(made.status, BackupCopyStatus::Copied) << made.reason.headline;
    EXPECT_EQ(keywordsOf(made.path), "mine,mine,mine");
    EXPECT_EQ(test::queryText(made.path, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(test::queryText(made.path, "select group_concat(length(content), ',') from vault"),
              test::queryText(opened.path, "select group_concat(length(content), ',') from vault"));
}

TEST_F(VaultBackupTest, AWriterInTheMiddleOfATransactionCannotSpoilTheCopy) {
    {
        // Its changes are its own until it commits: the copy is the committed vault.
        WritingProcess writer(opened.path, Writer::Reserved);
        ASSERT_TRUE(writer.started());
        const BackupCopy made = copy();
        ASSERT_EQ(made.status, BackupCopyStatus::Copied) << made.reason.headline;
        EXPECT_EQ(keywordsOf(made.path), "mine,mine,mine");
    }
    fs::remove(backup + "/v.ddb");
    {
        // Its changes are in the vault file: nothing can be copied while it holds the vault.
        WritingProcess writer(opened.path, Writer::Spilled);
        ASSERT_TRUE(writer.started());
        const BackupCopy made = copy();
        EXPECT_EQ(made.status, BackupCopyStatus::InUse);
        EXPECT_EQ(made.reason.headline, "v.ddb is in use by another program.");
        EXPECT_TRUE(namesIn(backup).empty());
    }
}

TEST_F(VaultBackupTest, ACopyThatFailsItsCheckIsNotKept) {
    opened.vault.connection.open(opened.path);
    opened.exec("update vault set content=zeroblob(size) where shortname='b.txt'");
    const BackupCopy made = copy();
    EXPECT_EQ(made.status, BackupCopyStatus::Unsound);
    EXPECT_EQ(made.reason.headline, "The copy of v.ddb did not pass its check, so nothing was burned.");
    ASSERT_EQ(made.faults.size(), 2u);
    EXPECT_EQ(made.faults[0], dir().file("b.txt") + " (revision 1): its content is damaged and does not unpack.");
    EXPECT_EQ(made.faults[1], "Checked 3 items: 1 damaged.");
    EXPECT_TRUE(namesIn(backup).empty());
}

}  // namespace
}  // namespace arkelon
