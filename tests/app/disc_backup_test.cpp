// The Backup button's flow over real vault files, with the dialog replaced by a recorder.
#include "app/disc_backup.h"

#include <sys/resource.h>

#include <csignal>

#include "app/vault_keys.h"
#include "core/crypto/vault_encryption.h"
#include "item_commands_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Runs backupVaultToDisc with a recorder in place of the dialog, so each test sees which archive
// path was offered and the archive's bytes at that moment.
class DiscBackupTest : public test::ItemCommandsTest {
protected:
    // What the dialog got: the archive's path and its bytes while the dialog ran.
    void backup(bool expectReload = true) {
        // The returned flag says whether the vault was reloaded. It is false when the user answers
        // No or the copy fails, as the later tests show.
        const bool reloaded = backupVaultToDisc(state, services, [this](const std::string& archive) {
            archives.push_back(archive);
            // Read inside the callback, because the backup folder is emptied once the callback
            // returns.
            burned = dir.read(fs::relative(archive, dir.path()));
            EXPECT_TRUE(state.vault.open) << "the vault is open again while the dialog runs";
        });
        EXPECT_EQ(reloaded, expectReload);
    }
    std::vector<std::string> backupFolder() const {
        std::vector<std::string> names;
        // Only top-level entries are listed, so files inside subfolders are not seen.
        for (const auto& entry : fs::directory_iterator(folders.backup())) names.push_back(entry.path().filename());
        return names;
    }

    std::vector<std::string> archives;
    std::string burned;
};

TEST_F(DiscBackupTest, APlainVaultIsCopiedWithoutACloseRecordAndReopened) {
    store({{source("a.txt"), "alpha"}});
    hooks.recordAction = recordingTo(state.changeLog);
    load();
    // A stray subfolder and an old archive show which parts of the folder the backup empties.
    fs::create_directories(folders.backup() + "stray folder");
    dir.write("Backup/old.ddb", "old");
    ASSERT_TRUE(fs::exists(folders.backup() + "old.ddb"));
    // Clearing the log leaves only what the backup itself writes.
    runSql("delete from log");
    const std::string before = dir.read("v.ddb");
    // Only the first text is a question. The second is an instruction that needs no reply.
    prompts.queue(Answer::Yes);
    backup();

    ASSERT_EQ(archives, std::vector<std::string>{folders.backup() + "v.ddb"});
    EXPECT_EQ(burned, before);
    // Backup/ was emptied first: only the copy was in it.
    EXPECT_FALSE(fs::exists(folders.backup() + "old.ddb"));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Do you want to backup your vault to a CD or a DVD?     ",
                                                         "Turn your CD/DVD burner on and insert a CD or a DVD disk now.       "}));
    EXPECT_TRUE(state.vault.open);
    EXPECT_EQ(shownKeys(), std::vector<std::string>{source("a.txt") + "|0"});
    // The reopen is a full open: it is logged, the close for the copy is not (a close would
    // have taken the second, the table keeps one row a second).
    EXPECT_EQ(test::queryText(path, "select group_concat(action, '|') from log"), "Open");
    // Emptied afterwards; subfolders are left alone and were never burned.
    EXPECT_EQ(backupFolder(), std::vector<std::string>{"stray folder"});
}

TEST_F(DiscBackupTest, ASecureVaultGoesOnTheDiscEncryptedAndItsKeyIsAskedAgain) {
    const std::string key = "burn it 7";
    // The vault is encrypted on disk and the fixture path moved to the .ddbs name, so loading asks
    // for the key.
    ASSERT_TRUE(encryptVaultFile(path, key, progress).ok);
    path += "s";
    addVaultEncryption(hooks, prompts, progress);
    prompts.queueText(key);
    load();
    const std::string onDisk = dir.read("v.ddbs");
    prompts.queue(Answer::Yes);
    // This second key answers the prompt when the vault is reopened after the copy.
    prompts.queueText(key);
    backup();
    EXPECT_EQ(burned, onDisk);
    // The burned bytes lack the SQLite header, so the archive is the encrypted file itself.
    EXPECT_EQ(burned.find("SQLite format 3"), std::string::npos);
    EXPECT_TRUE(state.vault.open);
    EXPECT_TRUE(state.vault.secure);
    EXPECT_FALSE(prompts.repliesLeft()) << "the key was asked for again";
}

TEST_F(DiscBackupTest, NoMeansNothingHappens) {
    load();
    // No answer is queued, so the backup question counts as No.
    backup(false);
    EXPECT_TRUE(archives.empty());
    EXPECT_TRUE(state.vault.open);
}

TEST_F(DiscBackupTest, AFailedCopyLeavesTheVaultOpenAndNoPartialCopy) {
    store({{source("a.txt"), "alpha"}});
    load();
    prompts.queue(Answer::Yes);
    // The file-size limit drops to 4096 bytes so the copy fails partway. SIGXFSZ is ignored so the
    // write returns an error instead of ending the process. Both are restored before the checks.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &full);
    backup(false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(archives.empty()) << "no dialog for a copy that failed";
    EXPECT_EQ(prompts.shown().back().text, "Please make sure that you have hard drive space available.    ");
    EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
    EXPECT_TRUE(backupFolder().empty());
    EXPECT_TRUE(state.vault.open);
    EXPECT_EQ(shownKeys(), std::vector<std::string>{source("a.txt") + "|0"});
}

TEST_F(DiscBackupTest, ACopyThatFailsItsCheckIsNotOfferedForBurning) {
    store({{source("a.txt"), "alpha"}});
    load();
    // Zeroing every item's content makes the copy fail the check run on it before burning.
    runSql("update vault set content=zeroblob(size)");
    prompts.queue(Answer::Yes);
    backup(false);
    EXPECT_TRUE(archives.empty());
    // The message names the archive, then gives one line for each damaged item with its revision,
    // then a count.
    EXPECT_EQ(prompts.shown().back().text, "The copy of v.ddb did not pass its check, so nothing was burned.     \n" +
                                               source("a.txt") + " (revision 0): its content is damaged and does not unpack.\nChecked 1 item: 1 damaged.");
    EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
    EXPECT_TRUE(backupFolder().empty());
    EXPECT_TRUE(state.vault.open);
}

}  // namespace
}  // namespace arkelon
