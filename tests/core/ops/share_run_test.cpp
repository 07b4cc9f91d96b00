// Sharing into new vaults on real files: which destinations are refused, what a stopped, killed
// or partly failed share leaves.
#include "core/ops/share_run.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/ports/progress.h"
#include "core/store/connection.h"
#include "support/child_deadline.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

// The one refusal shareDestinationRefusal gives in these cases, trailing spaces included.
constexpr const char* kSame = "Source and Destination Vaults can not be the same.     ";

// The fixture's rows stored as they are, under a checksum never known: they read back whole.
void makeReadable(const std::string& vault) {
    test::queryText(vault, "update vault set type='txt', checksum='0'");
}

// Sorted file names, so a folder's contents compare as one vector, leftovers included.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShareDestination, TheOpenVaultIsKnownUnderEveryNameAndAsTheTargetOfEncryption) {
    test::TempDir dir;
    const std::string plain = dir.file("v.ddb");
    const std::string secure = dir.file("s.ddbs");
    test::writeEmptyVault(plain);
    test::writeEmptyVault(secure);
    fs::create_symlink(plain, dir.file("link.ddb"));
    struct Case {
        std::string open;
        std::string destination;
        bool encrypt;
        bool refused;
    };
    // The same vault under its plain path, a path through "sub/..", and a symlink are all refused;
    // encrypting into another name is allowed; from s.ddbs, encrypting into s.ddb is refused
    // because an encrypted share is written with an "s" added, and the plain share into s.ddb is
    // not.
    const Case cases[] = {
        {plain, plain, false, true},
        {plain, dir.path() + "./sub/../v.ddb", false, true},
        {plain, dir.file("link.ddb"), false, true},
        {plain, dir.file("other.ddb"), true, false},
        {secure, dir.file("s.ddb"), true, true},
        {secure, dir.file("s.ddb"), false, false},
    };
    // Created before the loop so the path through "sub/.." resolves to v.ddb.
    fs::create_directory(dir.file("sub"));
    for (const Case& c : cases) {
        const auto refusal = shareDestinationRefusal(c.open, c.destination, c.encrypt);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.destination;
        // Every refusal is the same-vault message; the value_or makes an absent refusal pass this
        // check.
        EXPECT_EQ(refusal.value_or(kSame), kSame);
    }
}

class ShareToVaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeEmptyVault(vault);
        // Three rows of revision 1; keys names them in the same order.
        test::insertItems(vault, {{"/a/one.txt", 1, "1"}, {"/a/two.txt", 1, "2"}, {"/a/three.txt", 1, "3"}});
        makeReadable(vault);
        ASSERT_TRUE(connection.open(vault));
    }

    ShareResult share(const std::string& destination, const std::optional<std::string>& key = std::nullopt,
                      bool replace = false, const ShareTick& tick = {}) {
        // Shares from the open connection into destination; the key chooses a secure share, and
        // replace allows an existing file to be overwritten.
        return shareToVault(connection.get(), vault, destination, keys, key, replace, progress, tick);
    }

    test::TempDir dir;
    const std::string vault = dir.file("v.ddb");
    const std::string out = dir.file("out.ddb");
    std::vector<ItemKey> keys{{"/a/one.txt", 1}, {"/a/two.txt", 1}, {"/a/three.txt", 1}};
    Connection connection;
    NullProgress progress;
};

TEST_F(ShareToVaultTest, StoppedShareKeepsWhatWasCopiedAndMissingItemsAreLogged) {
    // A key with no row is put first, so it is reached before any copy.
    keys.insert(keys.begin(), {"/a/gone.txt", 1});
    // The tick lets the share go on while done is below 2; here only one.txt is copied before it
    // stops.
    const ShareResult result =
        share(out, std::nullopt, false, [](size_t done, const std::string&) { return done < 2; });
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.cancelled);
    // The missing item is logged by its file name alone, and the stop does not undo the copy
    // already made.
    EXPECT_EQ(result.log, std::vector<std::string>{"Unable to share file: gone.txt"});
    EXPECT_EQ(result.sharedPath, out);
    EXPECT_EQ(test::queryText(out, "select group_concat(name) from vault"), "/a/one.txt");
    // Even with replace allowed, sharing into the open vault does not start and its three rows
    // stay.
    EXPECT_FALSE(share(vault, std::nullopt, true).started);
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "3");
    // No temporary file is left beside the two vaults.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"out.ddb", "v.ddb"}));
}

TEST_F(ShareToVaultTest, DamagedRowsAreNamedWithTheirFaultAndNeverCopied) {
    // One row whose checksum does not match and one whose type makes its content fail to unpack;
    // each is logged with its fault and left out.
    test::queryText(vault, "update vault set checksum='12345' where name='/a/two.txt'");
    test::queryText(vault, "update vault set type='zip' where name='/a/three.txt'");
    const ShareResult result = share(out);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.log, (std::vector<std::string>{
                              "Unable to share file: two.txt (its content does not match its checksum)",
                              "Unable to share file: three.txt (its content is damaged and does not unpack)"}));
    EXPECT_EQ(test::queryText(out, "select group_concat(name) from vault"), "/a/one.txt");
}

TEST_F(ShareToVaultTest, AnExistingFileIsReplacedOnlyWhenAllowed) {
    dir.write("out.ddb", "not a vault");
    // A secure share is written to the destination with "s" added, so that name is the one checked
    // for an existing file.
    dir.write("out.ddbs", "another secure vault");
    const ShareResult plain = share(out);
    EXPECT_FALSE(plain.started);
    EXPECT_EQ(plain.started.reason.headline, out + " already exists.");
    const ShareResult secure = share(out, std::string("Share0Key9"));
    EXPECT_FALSE(secure.started);
    EXPECT_EQ(secure.started.reason.headline, "Secure vault " + out + "s already exists.");
    // Both refusals leave the existing files as they were.
    EXPECT_EQ(dir.read("out.ddb"), "not a vault");
    EXPECT_EQ(dir.read("out.ddbs"), "another secure vault");
    EXPECT_TRUE(share(out, std::nullopt, true).started);
    EXPECT_EQ(test::queryText(out, "select count() from vault"), "3");
    const ShareResult replaced = share(out, std::string("Share0Key9"), true);
    EXPECT_TRUE(replaced.started);
    EXPECT_EQ(replaced.sharedPath, out + "s");
    // The replaced secure vault holds no SQLite header in clear.
    EXPECT_EQ(dir.read("out.ddbs").find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"out.ddb", "out.ddbs", "v.ddb"}));
}

// Each way a share can end early, in a child process: the disk refuses to grow the file (as a
// full disk does), the process is killed by that refusal, or it is stopped by a signal.
TEST_F(ShareToVaultTest, AShareThatCannotFinishLeavesNothingUnderItsNameAndCanBeRedone) {
    // Each row's content is 300000 bytes, more than the 200000-byte file size limit set in the
    // child.
    test::queryText(vault, "update vault set content=zeroblob(300000), size=300000, regsize=300000");
    enum class Stop { FullDisk, KilledByTheLimit, Terminated };
    for (const Stop stop : {Stop::FullDisk, Stop::KilledByTheLimit, Stop::Terminated}) {
        SCOPED_TRACE(static_cast<int>(stop));
        // Runs in a child within 60 seconds; no exit code comes back when the child dies of a
        // signal.
        const std::optional<int> code = test::exitCodeWithin(std::chrono::seconds(60), [&] {
            // The child closes the parent's connection and opens its own on the same vault.
            connection.close();
            Connection own;
            if (!own.open(vault)) return 10;
            if (stop != Stop::Terminated) {
                ::signal(SIGXFSZ, stop == Stop::FullDisk ? SIG_IGN : SIG_DFL);
                const rlimit limit{200000, 200000};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            // For the terminated case, the tick raises SIGTERM once every "out.ddb." temporary
            // file has mode 0600, checking that the file is its owner's alone while it is written.
            const ShareTick tick = [&](size_t, const std::string&) {
                if (stop != Stop::Terminated) return true;
                // While it is written the new vault is its owner's alone.
                for (const std::string& name : filesIn(dir.path())) {
                    struct stat info {};
                    if (name.starts_with("out.ddb.") &&
                        (::stat(dir.file(name).c_str(), &info) != 0 || (info.st_mode & 0777) != 0600))
                        return true;
                }
                ::raise(SIGTERM);
                return true;
            };
            const ShareResult result = shareToVault(own.get(), vault, out, keys, std::nullopt, false, progress, tick);
            // Each way the child can fail has its own exit code: 10 no vault, 11 a share that
            // started or left out.ddb, 12 another headline.
            if (result.started || fs::exists(out)) return 11;
            return result.started.reason.headline == "Unable to create new Vault for sharing." ? 0 : 12;
        });
        if (stop == Stop::FullDisk) {
            EXPECT_EQ(code, 0);
        } else {
            EXPECT_FALSE(code.has_value());
        }
        EXPECT_FALSE(fs::exists(out));
        // A signal the program catches takes its file along at once.
        if (stop != Stop::KilledByTheLimit) {
            // A kill by the file size limit runs no handler, so its temporary file may stay; the
            // other two stops remove theirs.
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"v.ddb"});
        }
        ASSERT_TRUE(connection.open(vault));
        // A share run again afterwards succeeds with nothing logged, whatever the stop left
        // behind.
        const ShareResult again = share(out);
        EXPECT_TRUE(again.started);
        EXPECT_TRUE(again.log.empty());
        EXPECT_EQ(test::queryText(out, "select count() from vault"), "3");
        // Any leftover from the stopped run is gone once the redo is done.
        EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"out.ddb", "v.ddb"}));
        fs::remove(out);
    }
}

}  // namespace
}  // namespace arkelon
