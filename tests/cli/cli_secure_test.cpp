#include <gtest/gtest.h>

#include <filesystem>

#include "cli_fixture.h"
#include "support/vault_fixture.h"
#include "vault/vault_encryption.h"

namespace arkelon {
namespace {

using test::CliRun;

constexpr const char* kKey = "Ky7rQw92zLp";

class CliSecureTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        dir.write("key", std::string(kKey) + "\n");
        dir.write("wrong", "NotTheKey123\n");
        dir.write("doc.txt", "secret contents");
        ASSERT_EQ(cli({"create", vault}).status, 0);
        ASSERT_EQ(cli({"add", vault, "doc.txt"}).status, 0);
        ASSERT_EQ(run({"encrypt", vault, "--key-file", "key"}).status, 0);
    }

    // Every run of the tool here is checked for the key in its output.
    CliRun run(const std::vector<std::string>& arguments) {
        CliRun result = cli(arguments);
        EXPECT_EQ(result.out.find(kKey), std::string::npos);
        EXPECT_EQ(result.err.find(kKey), std::string::npos);
        return result;
    }

    std::string secure = vault + "s";
};

TEST_F(CliSecureTest, EncryptLeavesOnlyTheSecureVaultWhichTheWindowOpens) {
    EXPECT_FALSE(std::filesystem::exists(vault));
    ASSERT_TRUE(std::filesystem::exists(secure));
    EXPECT_EQ(dir.read("v.ddbs").find("SQLite format 3"), std::string::npos);
    VaultHooks hooks;
    NullProgress quiet;
    addVaultEncryption(hooks, quiet);
    prompts.queueText(kKey);
    EXPECT_EQ(windowRowKeys(secure, hooks), (std::vector<std::string>{dir.file("doc.txt") + "|1"}));
}

TEST_F(CliSecureTest, EverySubcommandOpensTheSecureVaultWithItsKey) {
    EXPECT_EQ(run({"list", secure, "--key-file", "key"}).status, 0);
    EXPECT_EQ(run({"stat", secure, "--key-file", "key"}).status, 0);
    dir.write("doc.txt", "secret contents, changed");
    EXPECT_EQ(run({"add", secure, "doc.txt", "--key-file", "key"}).status, 0);
    const CliRun list = run({"list", secure, "--json", "--key-file=key"});
    EXPECT_NE(list.out.find("\"revision\": 2"), std::string::npos) << list.out;
    const CliRun extract = run({"extract", secure, "doc.txt", "--revision", "1", "--to", "out", "--key-file", "key"});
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
    const CliRun noTerminal = run({"list", secure});
    EXPECT_EQ(noTerminal.status, 1);
    EXPECT_NE(noTerminal.err.find("use --key-file FILE"), std::string::npos) << noTerminal.err;
    const CliRun noFile = run({"decrypt", secure, "--key-file", "absent"});
    EXPECT_EQ(noFile.status, 1);
    EXPECT_NE(noFile.err.find("Unable to read the key file absent"), std::string::npos);
    EXPECT_EQ(run({"decrypt", secure, "--key-file", "wrong"}).status, 1);
    EXPECT_EQ(dir.read("v.ddbs"), before);
    EXPECT_FALSE(std::filesystem::exists(vault));
}

TEST_F(CliSecureTest, DecryptGivesBackAPlainVaultTheWindowOpens) {
    const CliRun decrypt = run({"decrypt", secure, "--key-file", "key"});
    EXPECT_EQ(decrypt.status, 0) << decrypt.err;
    EXPECT_FALSE(std::filesystem::exists(secure));
    EXPECT_EQ(dir.read("v.ddb").rfind("SQLite format 3", 0), 0u);
    EXPECT_EQ(test::queryText(vault, "PRAGMA page_size"), "1024");
    EXPECT_EQ(windowRowKeys(vault), (std::vector<std::string>{dir.file("doc.txt") + "|1"}));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".ddb."), std::string::npos) << entry.path();
}

TEST_F(CliSecureTest, EncryptRefusesAKeyTheWindowCouldNotType) {
    ASSERT_EQ(run({"decrypt", secure, "--key-file", "key"}).status, 0);
    dir.write("short", "abc\n");
    const CliRun run = cli({"encrypt", vault, "--key-file", "short"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Password is too short. Min size is 8 characters."), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(vault));
    EXPECT_FALSE(std::filesystem::exists(secure));
}

}  // namespace
}  // namespace arkelon
