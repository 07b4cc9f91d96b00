/*
 * Checks the tool's secure vaults: encrypt, decrypt and every other subcommand given a key file,
 * with the results compared against what the window's own code opens. The fixture creates a plain
 * vault holding doc.txt and encrypts it, so each test starts with only v.ddbs. Its run helper
 * fails any test whose stdout or stderr shows the key. A derived fixture adds a 48 MiB vault so
 * that a decrypt lasts long enough to be stopped by a signal, then checks what the stopped run
 * leaves behind.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/vault_keys.h"
#include "cli_fixture.h"
#include "core/crypto/vault_encryption.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

using test::CliRun;

// This is the key written to the key file; run checks that it never appears in the tool's output.
constexpr const char* kKey = "Ky7rQw92zLp";

class CliSecureTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        // The key file ends with a newline that is not part of the key, since the window opens the
        // vault with kKey alone.
        dir.write("key", std::string(kKey) + "\n");
        dir.write("wrong", "NotTheKey123\n");
        dir.write("doc.txt", "secret contents");
        ASSERT_EQ(cli({"create", vault}).status, 0);
        ASSERT_EQ(cli({"add", vault, "doc.txt"}).status, 0);
        // encrypt goes through run, so its output is also checked for the key.
        ASSERT_EQ(run({"encrypt", vault, "--key-file", "key"}).status, 0);
    }

    // Every run of the tool here is checked for the key in its output.
    CliRun run(const std::vector<std::string>& arguments) {
        CliRun result = cli(arguments);
        EXPECT_EQ(result.out.find(kKey), std::string::npos);
        EXPECT_EQ(result.err.find(kKey), std::string::npos);
        return result;
    }

    // The secure vault's path is the plain path with s appended, so v.ddb becomes v.ddbs.
    std::string secure = vault + "s";
};

TEST_F(CliSecureTest, EncryptLeavesOnlyTheSecureVaultWhichTheWindowOpens) {
    EXPECT_FALSE(std::filesystem::exists(vault));
    ASSERT_TRUE(std::filesystem::exists(secure));
    // The SQLite header text must not appear anywhere in the secure file.
    EXPECT_EQ(dir.read("v.ddbs").find("SQLite format 3"), std::string::npos);
    VaultHooks hooks;
    NullProgress quiet;
    // The window needs the encryption hooks added before it can open a secure vault, and it takes
    // the key from the queued prompt answer.
    addVaultEncryption(hooks, prompts, quiet);
    prompts.queueText(kKey);
    // Row keys take the form name|revision, so this is doc.txt at revision 1 and nothing else.
    EXPECT_EQ(windowRowKeys(secure, hooks), (std::vector<std::string>{dir.file("doc.txt") + "|1"}));
}

TEST_F(CliSecureTest, EverySubcommandOpensTheSecureVaultWithItsKey) {
    EXPECT_EQ(run({"list", secure, "--key-file", "key"}).status, 0);
    EXPECT_EQ(run({"stat", secure, "--key-file", "key"}).status, 0);
    dir.write("doc.txt", "secret contents, changed");
    EXPECT_EQ(run({"add", secure, "doc.txt", "--key-file", "key"}).status, 0);
    // The --key-file=key form is accepted as well as the two-argument form.
    const CliRun list = run({"list", secure, "--json", "--key-file=key"});
    EXPECT_NE(list.out.find("\"revision\": 2"), std::string::npos) << list.out;
    const CliRun extract = run({"extract", secure, "doc.txt", "--revision", "1", "--to", "out", "--key-file", "key"});
    // The target folder does not exist yet, which the tool treats as a usage error with status 2.
    EXPECT_EQ(extract.status, 2);  // no such folder yet
    std::filesystem::create_directory(dir.file("out"));
    EXPECT_EQ(run({"extract", secure, "doc.txt", "--revision", "1", "--to", "out", "--key-file", "key"}).status, 0);
    EXPECT_EQ(dir.read("out/doc.txt"), "secret contents");
    EXPECT_EQ(run({"sync", secure, "--key-file", "key"}).status, 0);
    // Still in the secure format after all of it.
    EXPECT_EQ(dir.read("v.ddbs").find("SQLite format 3"), std::string::npos);
}

TEST_F(CliSecureTest, WrongOrMissingKeyOpensNothingAndChangesNothing) {
    const std::string before = dir.read("v.ddbs");
    const CliRun wrong = run({"list", secure, "--key-file", "wrong"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("v.ddbs is encrypted and must be decrypted with a valid key first."), std::string::npos);
    // Without a key file, and with no terminal to prompt on, the tool tells the user to pass
    // --key-file.
    const CliRun noTerminal = run({"list", secure});
    EXPECT_EQ(noTerminal.status, 1);
    EXPECT_NE(noTerminal.err.find("use --key-file FILE"), std::string::npos) << noTerminal.err;
    const CliRun noFile = run({"decrypt", secure, "--key-file", "absent"});
    EXPECT_EQ(noFile.status, 1);
    EXPECT_NE(noFile.err.find("Unable to read the key file absent"), std::string::npos);
    EXPECT_EQ(run({"decrypt", secure, "--key-file", "wrong"}).status, 1);
    // None of the failed runs may change the secure file or create a plain one.
    EXPECT_EQ(dir.read("v.ddbs"), before);
    EXPECT_FALSE(std::filesystem::exists(vault));
}

TEST_F(CliSecureTest, DecryptGivesBackAPlainVaultTheWindowOpens) {
    const CliRun decrypt = run({"decrypt", secure, "--key-file", "key"});
    EXPECT_EQ(decrypt.status, 0) << decrypt.err;
    EXPECT_FALSE(std::filesystem::exists(secure));
    // rfind at position 0 checks that the file starts with the SQLite header, not merely that it
    // contains it.
    EXPECT_EQ(dir.read("v.ddb").rfind("SQLite format 3", 0), 0u);
    // The plain vault that decrypt writes must use a page size of 1024.
    EXPECT_EQ(test::queryText(vault, "PRAGMA page_size"), "1024");
    EXPECT_EQ(windowRowKeys(vault), (std::vector<std::string>{dir.file("doc.txt") + "|1"}));
    // No leftover whose name contains .ddb. may remain in the folder after the conversion.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".ddb."), std::string::npos) << entry.path();
}

TEST_F(CliSecureTest, EncryptRefusesAKeyTheWindowCouldNotType) {
    ASSERT_EQ(run({"decrypt", secure, "--key-file", "key"}).status, 0);
    dir.write("short", "abc\n");
    // This local named run hides the member, so the call goes to cli directly. A 3-character key
    // is below the 8-character minimum.
    const CliRun run = cli({"encrypt", vault, "--key-file", "short"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Password is too short. Min size is 8 characters."), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(vault));
    EXPECT_FALSE(std::filesystem::exists(secure));
}

TEST_F(CliSecureTest, KeysAreLatin1OnePerCharacterOrRefused) {
    ASSERT_EQ(run({"decrypt", secure, "--key-file", "key"}).status, 0);
    // The key holds a character that is not Latin-1. The refusal quotes it back, and the plain
    // vault is kept.
    dir.write("euro", "\xE2\x82\xAC-key-1234\n");
    const CliRun refused = cli({"encrypt", vault, "--key-file", "euro"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Password can not contain \"\xE2\x82\xAC\". Only Latin-1 letters"), std::string::npos)
        << refused.err;
    EXPECT_TRUE(std::filesystem::exists(vault));

    // Thirty two-byte UTF-8 characters make 60 bytes in the file but 30 key characters, because
    // each is taken as one Latin-1 character.
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "\xC3\xA9";
    dir.write("accented", thirty + "\n");
    const CliRun encrypt = cli({"encrypt", vault, "--key-file", "accented"});
    EXPECT_EQ(encrypt.status, 0) << encrypt.err;
    VaultHooks hooks;
    NullProgress quiet;
    addVaultEncryption(hooks, prompts, quiet);
    // The window is given the same text and opens the vault, so it and the tool turn it into the
    // same key.
    prompts.queueText(thirty);
    EXPECT_EQ(windowRowKeys(secure, hooks), (std::vector<std::string>{dir.file("doc.txt") + "|1"}));
}

// Reads the whole file and looks for the SQLite header text anywhere in it, so a plain database
// embedded inside a larger file is also caught.
bool holdsPlainDatabase(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.find("SQLite format 3") != std::string::npos;
}

TEST_F(CliSecureTest, ConversionsThroughALinkConvertTheFileAndMoveTheLink) {
    namespace fs = std::filesystem;
    ASSERT_EQ(run({"decrypt", secure, "--key-file", "key"}).status, 0);
    fs::create_directory(dir.file("real"));
    fs::rename(vault, dir.file("real/v.ddb"));
    // A relative link target is resolved from the link's own folder, here dir.
    fs::create_symlink("real/v.ddb", dir.file("link.ddb"));

    const CliRun encrypt = run({"encrypt", "link.ddb", "--key-file", "key"});
    ASSERT_EQ(encrypt.status, 0) << encrypt.err;
    // is_regular_file follows links, so links are skipped explicitly, and only the real files are
    // checked for a plain database.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            EXPECT_FALSE(holdsPlainDatabase(entry.path())) << entry.path();
        }
    }
    // The file behind the link is converted beside it as real/v.ddbs, and link.ddb is replaced by
    // link.ddbs pointing at it.
    EXPECT_FALSE(fs::exists(dir.file("real/v.ddb")));
    EXPECT_FALSE(fs::is_symlink(dir.file("link.ddb")));
    ASSERT_TRUE(fs::is_symlink(dir.file("link.ddbs")));
    EXPECT_TRUE(fs::equivalent(dir.file("link.ddbs"), dir.file("real/v.ddbs")));

    const CliRun decrypt = run({"decrypt", "link.ddbs", "--key-file", "key"});
    ASSERT_EQ(decrypt.status, 0) << decrypt.err;
    // Decrypt reverses the move: real/v.ddb comes back and link.ddb points to it again.
    EXPECT_NE(decrypt.err.find("link.ddbs is now the plain vault link.ddb."), std::string::npos) << decrypt.err;
    EXPECT_FALSE(fs::exists(dir.file("real/v.ddbs")));
    EXPECT_FALSE(fs::is_symlink(dir.file("link.ddbs")));
    ASSERT_TRUE(fs::is_symlink(dir.file("link.ddb")));
    EXPECT_TRUE(fs::equivalent(dir.file("link.ddb"), dir.file("real/v.ddb")));
    EXPECT_EQ(windowRowKeys(dir.file("link.ddb")), (std::vector<std::string>{dir.file("doc.txt") + "|1"}));
}

// Adds a large secure vault to the base fixture so that a decrypt can be caught while its
// temporary file exists.
class CliInterruptedDecryptTest : public CliSecureTest {
protected:
    void SetUp() override {
        CliSecureTest::SetUp();
        test::writeEmptyVault(dir.file("big.ddb"));
        // 48 × 1048576 bytes, or 48 MiB, of content makes the decrypt slow enough to interrupt.
        test::insertItems(dir.file("big.ddb"), {{.name = "/big.bin", .content = std::string(48 * 1048576, 'b')}});
        ASSERT_EQ(run({"encrypt", "big.ddb", "--key-file", "key"}).status, 0);
    }

    // Returns the bare file names in dir that contain .conversion-, the mark of a conversion's
    // temporary file.
    std::vector<std::string> conversionFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".conversion-") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    // Starts a decrypt, waits for its temporary file and stops it with `signal`.
    int interruptDecrypt(int signal) {
        const pid_t child = test::startCli({"decrypt", "big.ddbs", "--key-file", "key"}, dir.path());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        // Polls every 200 microseconds until the temporary file appears. If the child exits first,
        // or 60 seconds pass, the test fails and gets back the status it has.
        while (conversionFiles().empty()) {
            // WNOHANG lets the loop notice a child that has already exited without blocking on one
            // still running.
            if (::waitpid(child, &status, WNOHANG) == child) {
                ADD_FAILURE() << "the decrypt ended before it could be interrupted";
                return status;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "no temporary file appeared";
                return status;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(child, signal);
        ::waitpid(child, &status, 0);
        return status;
    }
};

TEST_F(CliInterruptedDecryptTest, TerminatedDecryptRemovesItsPlaintext) {
    const std::string before = dir.read("big.ddbs");
    // For SIGTERM and then SIGINT, the tool must remove its plaintext and still die by that same
    // signal, as the WTERMSIG check requires.
    for (const int signal : {SIGTERM, SIGINT}) {
        const int status = interruptDecrypt(signal);
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(conversionFiles(), std::vector<std::string>{}) << signal;
        EXPECT_FALSE(std::filesystem::exists(dir.file("big.ddb")));
    }
    // Both interrupted decrypts must leave the secure file byte for byte as it was.
    EXPECT_EQ(dir.read("big.ddbs"), before);
}

TEST_F(CliInterruptedDecryptTest, KilledDecryptLeavesAPrivateFileTheNextOneRemoves) {
    // SIGKILL cannot be caught, so the temporary file stays behind. The test checks its name and
    // its owner-only permissions instead.
    const int status = interruptDecrypt(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> left = conversionFiles();
    ASSERT_FALSE(left.empty());
    for (const std::string& name : left) {
        EXPECT_EQ(name.rfind("big.ddb.conversion-", 0), 0u) << name;
        // 0600 means the owner may read and write the file and no one else has any access.
        EXPECT_EQ(std::filesystem::status(dir.file(name)).permissions(), std::filesystem::perms(0600)) << name;
    }
    // The next decrypt of the same vault removes the leftover and completes the conversion.
    const CliRun again = run({"decrypt", "big.ddbs", "--key-file", "key"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(conversionFiles(), std::vector<std::string>{});
    EXPECT_TRUE(holdsPlainDatabase(dir.file("big.ddb")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("big.ddbs")));
}

}  // namespace
}  // namespace arkelon
