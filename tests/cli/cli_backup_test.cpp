// backup burns real vault files into image files, read back with xorriso.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "cli_fixture.h"
#include "platform/linux/child_process.h"
#include "support/noise.h"
#include "support/vault_fixture.h"
#include "support/writing_process.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

class CliBackupTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        // command -v is a shell builtin, so it runs through sh. A missing xorriso makes every test
        // here skip instead of fail.
        const auto found = runProcess({"sh", "-c", "command -v xorriso"});
        if (!found || found->exitCode != 0) GTEST_SKIP() << "xorriso is not installed: images cannot be read back";
        dir.write("key", "Ky7rQw92zLp\n");
        // Every test starts from a newly created vault that holds this 200,000-byte file.
        dir.write("doc.txt", std::string(200000, 'd'));
        ASSERT_EQ(cli({"create", vault}).status, 0);
        ASSERT_EQ(cli({"add", vault, "doc.txt"}).status, 0);
    }

    // What the vault at `path` holds, as text to compare.
    static std::string itemsOf(const std::string& path) {
        // Each row's name, keyword and the hex of its first 24 content bytes, joined by commas,
        // act as a fingerprint of what the vault holds.
        return test::queryText(path, "select group_concat(name || ':' || keyword || ':' || hex(substr(content, 1, 24)), ',') from vault");
    }

    // The files on the disc image, extracted into a fresh folder.
    std::vector<std::string> extract(const std::string& image) {
        fs::create_directories(dir.file("out"));
        // -osirrox on allows copying files out of the image, and the whole tree from / is copied
        // into out.
        const auto run = runProcess({"xorriso", "-osirrox", "on", "-indev", image, "-extract", "/", dir.file("out")});
        EXPECT_TRUE(run && run->exitCode == 0);
        std::vector<std::string> names;
        // Only top-level names are collected, so each expected list holds a single file name.
        for (const auto& entry : fs::directory_iterator(dir.file("out"))) names.push_back(entry.path().filename());
        return names;
    }
};

TEST_F(CliBackupTest, PlainAndSecureVaultsReadBackEqualToTheVaultFile) {
    // The stdio: prefix makes the drive an ordinary file, so the disc image is written to
    // plain.iso.
    const test::CliRun plain = cli({"backup", vault, "--drive", "stdio:" + dir.file("plain.iso")});
    EXPECT_EQ(plain.status, 0) << plain.out << plain.err;
    EXPECT_NE((plain.out + plain.err).find("Done..."), std::string::npos);
    ASSERT_EQ(extract(dir.file("plain.iso")), std::vector<std::string>{"v.ddb"});
    EXPECT_EQ(dir.read("out/v.ddb"), dir.read("v.ddb"));

    // encrypt turns v.ddb into the secure v.ddbs, which the lines below reach as vault + "s".
    ASSERT_EQ(cli({"encrypt", vault, "--key-file", "key"}).status, 0);
    fs::remove_all(dir.file("out"));
    // Without its key a secure vault's copy cannot be checked: nothing is burned.
    EXPECT_NE(cli({"backup", vault + "s", "--drive", "stdio:" + dir.file("secure.iso")}).status, 0);
    EXPECT_FALSE(fs::exists(dir.file("secure.iso")));
    const test::CliRun secure =
        cli({"backup", vault + "s", "--drive", "stdio:" + dir.file("secure.iso"), "--key-file", "key"});
    EXPECT_EQ(secure.status, 0) << secure.out << secure.err;
    ASSERT_EQ(extract(dir.file("secure.iso")), std::vector<std::string>{"v.ddbs"});
    EXPECT_EQ(dir.read("out/v.ddbs"), dir.read("v.ddbs"));
    // Every plain SQLite database starts with this header text, so its absence shows that the
    // burned copy is still the encrypted file.
    EXPECT_EQ(dir.read("out/v.ddbs").find("SQLite format 3"), std::string::npos);
}

TEST_F(CliBackupTest, FailuresAreReportedAsFailures) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string said;
    };
    // /dev/full fails every write, a drive inside a missing folder cannot be set, and an absent
    // vault cannot be opened. Leaving out --drive altogether is a usage error with status 2.
    const Case cases[] = {
        {{"backup", vault, "--drive", "stdio:/dev/full"}, 1, "Unable to write disk image."},
        {{"backup", vault, "--drive", "stdio:" + dir.file("no/such/x.iso")}, 1, "Unable to set drive."},
        {{"backup", dir.file("absent.ddb"), "--drive", "stdio:" + dir.file("x.iso")}, 1, "Unable to open"},
        {{"backup", vault}, 2, "needs --drive"},
    };
    for (const Case& c : cases) {
        const test::CliRun run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.said;
        EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
        // None of the failures may print the success line.
        EXPECT_EQ((run.out + run.err).find("Done..."), std::string::npos);
    }
}

// A writer killed halfway through its transaction left its changes in the vault file and the old
// pages in its journal: the disc gets the vault as it was before that transaction.
TEST_F(CliBackupTest, AChangeLeftHalfWrittenByACrashIsNotBurned) {
    // Bytes that do not deflate fill pages of their own, which the writer overwrites.
    dir.write("more.txt", test::noise(100000));
    ASSERT_EQ(cli({"add", vault, "more.txt"}).status, 0);
    const std::string before = itemsOf(vault);
    {
        // The writer is killed mid-transaction and destroyed at the end of this block, and its
        // journal is left behind, as the check after the block confirms.
        test::WritingProcess writer(vault, test::Writer::Spilled);
        ASSERT_TRUE(writer.started());
        writer.kill();
    }
    ASSERT_TRUE(fs::exists(vault + "-journal"));

    const test::CliRun run = cli({"backup", vault, "--drive", "stdio:" + dir.file("disc.iso")});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(extract(dir.file("disc.iso")), std::vector<std::string>{"v.ddb"});
    // The burned copy holds the rows as they were before the killed transaction. It passes
    // SQLite's integrity check and the tool's own verify.
    EXPECT_EQ(itemsOf(dir.file("out/v.ddb")), before);
    EXPECT_EQ(test::queryText(dir.file("out/v.ddb"), "PRAGMA integrity_check"), "ok");
    const test::CliRun verify = cli({"verify", dir.file("out/v.ddb")});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

TEST_F(CliBackupTest, NothingIsBurnedWhileAnotherProgramHasChangedTheVaultHalfway) {
    dir.write("more.txt", test::noise(100000));
    ASSERT_EQ(cli({"add", vault, "more.txt"}).status, 0);
    // Unlike the test above, this writer stays alive in the middle of its transaction while backup
    // runs.
    test::WritingProcess writer(vault, test::Writer::Spilled);
    ASSERT_TRUE(writer.started());
    const test::CliRun run = cli({"backup", vault, "--drive", "stdio:" + dir.file("disc.iso")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("v.ddb is in use by another program."), std::string::npos) << run.err;
    EXPECT_EQ((run.out + run.err).find("Done..."), std::string::npos);
    // The refusal comes before any image file is created.
    EXPECT_FALSE(fs::exists(dir.file("disc.iso")));
}

TEST_F(CliBackupTest, ACopyThatFailsItsCheckIsNotBurned) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(vault.c_str(), &db), SQLITE_OK);
    // zeroblob(size) keeps each content's length but fills it with zero bytes, so no row unpacks
    // any more.
    ASSERT_EQ(sqlite3_exec(db, "update vault set content=zeroblob(size)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const test::CliRun run = cli({"backup", vault, "--drive", "stdio:" + dir.file("disc.iso")});
    EXPECT_EQ(run.status, 1);
    // The check names the damaged item by its path and revision, then reports that nothing was
    // burned.
    EXPECT_NE(run.err.find(dir.file("doc.txt") + " (revision 1): its content is damaged and does not unpack."),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("The copy of v.ddb did not pass its check, so nothing was burned."), std::string::npos)
        << run.err;
    EXPECT_EQ((run.out + run.err).find("Done..."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("disc.iso")));
}

}  // namespace
}  // namespace arkelon
