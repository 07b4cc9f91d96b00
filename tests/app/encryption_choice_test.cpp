/*
 * Checks checkEncryptionChoice on sparse vault files of chosen sizes. It refuses with an error
 * only when a secure twin exists, named by the vault path plus "s"; every other case returns true.
 * From 21 MiB up it shows an information note giving the size and a time estimate. Below that
 * size, or for an empty or missing path, it shows nothing.
 */
#include "app/encryption_choice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Bytes per MiB; every case size is built from it.
constexpr std::uintmax_t kMiB = 1048576;

class EncryptionChoiceTest : public ::testing::Test {
protected:
    // A sparse vault file of the given size.
    std::string vaultOfSize(std::uintmax_t size) const {
        const std::string path = dir.file("My Vault.ddb");
        dir.write("My Vault.ddb", "");
        std::filesystem::resize_file(path, size);
        return path;
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
};

TEST_F(EncryptionChoiceTest, TellsHowLongEncryptionMayTakeAbove20MB) {
    // The texts fit the size in whole MiB, rounded down, with seconds at half of that, rounded
    // down. 21 MiB gives 10 seconds; 30 MiB plus 500000 bytes reads as 30 and gives 15; 401 gives
    // 200.
    const std::pair<std::uintmax_t, std::string> cases[] = {
        {21 * kMiB - 1, ""},
        {21 * kMiB,
         "It might take over 10 seconds to encrypt: My Vault.ddb.     \nVault Size: 21MB. Recommended size for secure "
         "vaults is under 200MB.     "},
        {30 * kMiB + 500000,
         "It might take over 15 seconds to encrypt: My Vault.ddb.     \nVault Size: 30MB. Recommended size for secure "
         "vaults is under 200MB.     "},
        {401 * kMiB,
         "It might take over 200 seconds to encrypt: My Vault.ddb.     \nVault Size: 401MB. Recommended size for secure "
         "vaults is under 200MB.     "},
    };
    for (const auto& [size, text] : cases) {
        // A fresh prompts object per case, so each case's texts are compared alone.
        test::ScriptedPrompts seen;
        EXPECT_TRUE(checkEncryptionChoice(vaultOfSize(size), seen)) << size;
        const auto expected = text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text};
        EXPECT_EQ(seen.texts(), expected) << size;
        if (!text.empty()) {
            EXPECT_EQ(seen.shown()[0].icon, Icon::Information);
        }
    }
}

TEST_F(EncryptionChoiceTest, RefusesWhenTheSecureTwinExistsWhateverTheSize) {
    const std::string vault = vaultOfSize(30 * kMiB);
    // The twin sits beside the vault with an s after the extension; it is refused even though the
    // vault is only 30 MiB.
    dir.write("My Vault.ddbs", "");
    EXPECT_FALSE(checkEncryptionChoice(vault, prompts));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    EXPECT_EQ(prompts.shown()[0].text, "Secure vault " + vault + "s already exists.      ");
}

TEST_F(EncryptionChoiceTest, NoVaultOrAnUnreadableOnePassesQuietly) {
    // An empty path and a missing file both pass without a prompt.
    EXPECT_TRUE(checkEncryptionChoice("", prompts));
    EXPECT_TRUE(checkEncryptionChoice(dir.file("gone.ddb"), prompts));
    EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
}  // namespace arkelon
