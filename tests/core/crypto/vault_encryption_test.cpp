/*
 * Tests turning a plain vault into an encrypted ".ddbs" twin, opening that twin through a key
 * prompt, and encrypting a vault again when it is closed. The fixture registers encryption hooks
 * with scripted prompts and progress. Each test queues the keys and answers it wants, calls the
 * vault functions, then checks the boxes shown, the progress calls and the raw file bytes. Tests
 * that open a secure vault finish with openVaultFull, then closeVault, then encryptOnClose,
 * leaving the file encrypted.
 */
#include "app/vault_keys.h"
#include "core/crypto/vault_encryption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/crypto/blowfish.h"
#include "core/crypto/cipher_vfs.h"
#include "core/store/statement.h"
#include "core/store/vault_template.h"
#include "support/encryption_hooks.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/shown.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

const std::string kKey = "correct-horse-42";
const std::string kWrongMessage = " is encrypted and must be decrypted with a valid key first.     ";
constexpr char kHeader[] = "SQLite format 3";

// Runs the class cipher over a copy of the bytes, so files can be checked apart from the
// conversion code. It encrypts by default and decrypts when encrypt is false.
std::string blowfish(const std::string& key, std::string bytes, bool encrypt = true) {
    Blowfish cipher;
    EXPECT_TRUE(cipher.setKey(key));
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    encrypt ? cipher.encrypt(data, bytes.size()) : cipher.decrypt(data, bytes.size());
    return bytes;
}

// The built-in empty vault template as a byte string, for comparison with decrypted files.
std::string templateBytes() {
    const auto bytes = vaultTemplate();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class VaultEncryptionTest : public ::testing::Test {
protected:
    VaultEncryptionTest() { addVaultEncryption(hooks, prompts, progress); }

    // A plain vault with one item whose content is easy to look for on disk.
    std::string writePlainVault(const std::string& name) {
        const std::string path = dir.file(name);
        test::writeEmptyVault(path);
        test::insertItems(path, {{.name = "/docs/a.txt", .content = "PLAIN-CONTENT-MARKER"}});
        return path;
    }
    // Returns the .ddbs name; after a successful conversion the plain file no longer exists.
    std::string writeSecureVault() {
        const std::string plain = writePlainVault("v.ddb");
        EXPECT_TRUE(test::shown(prompts, encryptVaultFile(plain, kKey, progress)));
        return plain + "s";
    }
    // Points the fixture's vault at the path and opens it, using up the prompts queued so far.
    bool open(const std::string& path) {
        vault.path = path;
        return test::shown(prompts, openVaultFull(vault, progress, hooks));
    }
    bool fileHas(const std::string& path, const std::string& text) const {
        // Reads by file name inside the temporary folder, so it only works for files placed
        // directly in it.
        return dir.read(fs::path(path).filename()).find(text) != std::string::npos;
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    VaultHooks hooks;
    OpenVault vault;
};

TEST_F(VaultEncryptionTest, PartialLastBlockIsFilledWithZeroCharacters) {
    // 20 bytes is two blocks plus 4 bytes. The last block is filled with four '0' characters (the
    // digit, not zero bytes), making 24 bytes.
    dir.write("t.ddb", "abcdefghijklmnopqrst");
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(dir.file("t.ddb"), kKey, progress)));
    const std::string encrypted = dir.read("t.ddbs");
    ASSERT_EQ(encrypted.size(), 24u);
    EXPECT_EQ(blowfish(kKey, encrypted, false), "abcdefghijklmnopqrst0000");
    EXPECT_FALSE(fs::exists(dir.file("t.ddb")));
    // A successful conversion shows no box.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(VaultEncryptionTest, ConvertedTemplateKeepsItsLengthAndEncryptsEachBlock) {
    test::writeEmptyVault(dir.file("v.ddb"));
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(dir.file("v.ddb"), kKey, progress)));
    const std::string encrypted = dir.read("v.ddbs");
    // The template is 9216 bytes, or 1152 whole blocks, so no padding is added. Its first 8 bytes
    // encrypt alone to the first cipher block.
    ASSERT_EQ(encrypted.size(), 9216u);
    EXPECT_EQ(encrypted.substr(0, 8), blowfish(kKey, "SQLite f"));
    EXPECT_EQ(blowfish(kKey, encrypted, false), templateBytes());
    EXPECT_FALSE(fs::exists(dir.file("v.ddb")));
    // The status line names the file while the work runs and is cleared afterwards.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Encrypting v.ddb", ""}));
    EXPECT_FALSE(progress.waitCursor);
    // Only the .ddbs is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(VaultEncryptionTest, RefusalsLeaveEveryFileAsItWas) {
    struct Case {
        const char* what;
        std::string key;
        bool secureExists;
        std::string message;
    };
    const Case cases[] = {
        {"57-byte key", std::string(57, 'k'), false, "Unable to initialize encryption.     "},
        {"secure twin exists", kKey, true, "Secure vault " + dir.file("v.ddb") + "s already exists.      "},
    };
    for (const Case& c : cases) {
        test::ScriptedPrompts boxes;
        const std::string plain = writePlainVault("v.ddb");
        // In this case a foreign file already holds the secure name.
        if (c.secureExists) dir.write("v.ddbs", "other secure vault");
        const std::string before = dir.read("v.ddb");
        EXPECT_FALSE(test::shown(boxes, encryptVaultFile(plain, c.key, progress))) << c.what;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(dir.read("v.ddb"), before) << c.what;
        EXPECT_EQ(fs::exists(dir.file("v.ddbs")), c.secureExists) << c.what;
        if (c.secureExists) {
            EXPECT_EQ(dir.read("v.ddbs"), "other secure vault");
        }
        // Removes any .ddbs so the next case starts without one; writePlainVault rewrites v.ddb
        // anyway.
        fs::remove(dir.file("v.ddbs"));
    }
}

TEST_F(VaultEncryptionTest, UnreadableAndEmptyFilesAreRefused) {
    dir.write("e.ddb", "");
    EXPECT_FALSE(test::shown(prompts, encryptVaultFile(dir.file("e.ddb"), kKey, progress)));
    EXPECT_FALSE(test::shown(prompts, encryptVaultFile(dir.file("missing.ddb"), kKey, progress)));
    // The empty file and the missing one are each refused with their own box. The missing file's
    // message names only the file, not its folder.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "File is empty.     ",
                                   "Unable to read missing.ddb. Make sure other applications are not using it.     "}));
    EXPECT_FALSE(fs::exists(dir.file("e.ddbs")));
}

TEST_F(VaultEncryptionTest, LargeFileShowsOneProgressStepPerMebibyte) {
    dir.write("big.ddb", std::string(30 * 1048576, 'x'));
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(dir.file("big.ddb"), kKey, progress)));
    // The 30 MiB file gives 30 steps of one mebibyte each. The range ends at 31, the positions run
    // 0, 1 … 30, and the bar goes back to 0 and is hidden at the end.
    EXPECT_EQ(progress.range, (std::pair<int, int>{0, 31}));
    std::vector<int> expected{0};
    for (int step = 1; step <= 30; ++step) expected.push_back(step);
    expected.push_back(0);
    EXPECT_EQ(progress.positions, expected);
    EXPECT_FALSE(progress.barVisible);
    // 30 MiB is a whole number of blocks, so the output is the same size as the input.
    EXPECT_EQ(fs::file_size(dir.file("big.ddbs")), 30u * 1048576u);
}

TEST_F(VaultEncryptionTest, SecureVaultOpensWithItsKeyAndNeverHoldsPlaintext) {
    const std::string path = writeSecureVault();
    prompts.queueText(kKey);
    ASSERT_TRUE(open(path));
    EXPECT_TRUE(vault.secure);
    EXPECT_EQ(vault.key, kKey);
    // The key box is a password entry titled "Enter Encryption Key".
    EXPECT_EQ(prompts.shown().front().title, "Enter Encryption Key");
    EXPECT_EQ(prompts.shown().front().mode, TextEntryMode::Password);
    {
        // Writes a new item through the open encrypted connection. The file checks below show that
        // neither the header nor the new bytes ever reach the disk in clear.
        Statement insert(vault.connection.get(),
                         "insert into vault values ('/docs/b.txt','zip',1,'',?,'d',0,'NONE','0','no','NONE',1,'b.txt')");
        ASSERT_TRUE(insert.bindBlob(std::span<const unsigned char>(
                                        reinterpret_cast<const unsigned char*>("ADDED-THROUGH-CIPHER"), 20))
                        .execute());
    }
    EXPECT_FALSE(fileHas(path, kHeader));
    EXPECT_FALSE(fileHas(path, "ADDED-THROUGH-CIPHER"));
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
    // encryptOnClose clears the key held in memory.
    EXPECT_TRUE(vault.key.empty());

    prompts.queueText(kKey);
    vault.path = path;
    ASSERT_TRUE(test::shown(prompts, openVaultFull(vault, progress, hooks)));
    // Both the original item and the added one survive the close and the reopen.
    EXPECT_EQ(queryInteger(vault.connection.get(), "select count() from vault"), 2);
    EXPECT_EQ(queryInteger(vault.connection.get(), "select count() from vault where content=cast('ADDED-THROUGH-CIPHER' as blob)"), 1);
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
    // Every file in the folder, journals included, must hold no plaintext.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_FALSE(fileHas(entry.path(), kHeader)) << entry.path();
        EXPECT_FALSE(fileHas(entry.path(), "PLAIN-CONTENT-MARKER")) << entry.path();
    }
}

TEST_F(VaultEncryptionTest, ReopenAfterListReloadGoesThroughTheCipher) {
    const std::string path = writeSecureVault();
    prompts.queueText(kKey);
    ASSERT_TRUE(open(path));
    // Closing only the connection, as a list reload does, keeps the path and the key. No key is
    // queued, so reopenVault must work without asking for one.
    vault.connection.close();
    ASSERT_TRUE(test::shown(prompts, reopenVault(vault, progress)));
    EXPECT_EQ(queryInteger(vault.connection.get(), "select count() from vault"), 1);
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
}

TEST_F(VaultEncryptionTest, WrongOrOverlongKeyLeavesTheFileByteIdentical) {
    const std::string path = writeSecureVault();
    const std::string before = dir.read("v.ddbs");
    struct Case {
        std::string key;
        std::string message;
    };
    const Case cases[] = {
        {"wrong-key-1234", "v.ddbs" + kWrongMessage},
        {std::string(57, 'k'), "Unable to initialize encryption.     "},
    };
    for (const Case& c : cases) {
        // Fresh prompts for each case, so the last box belongs to that case alone.
        test::ScriptedPrompts boxes;
        boxes.queueText(c.key);
        vault.path = path;
        EXPECT_FALSE(test::shown(boxes, openVaultFull(vault, progress, test::encryptionHooks(boxes, progress))));
        EXPECT_EQ(boxes.texts().back(), c.message);
        // A failed open leaves no connection, path or key behind. The file stays untouched and no
        // journal remains.
        EXPECT_FALSE(vault.connection);
        EXPECT_TRUE(vault.path.empty());
        EXPECT_TRUE(vault.key.empty());
        EXPECT_EQ(dir.read("v.ddbs"), before);
        EXPECT_FALSE(fs::exists(path + "-journal"));
    }
}

TEST_F(VaultEncryptionTest, CancelledKeyPromptOpensNothing) {
    const std::string path = writeSecureVault();
    // With nothing queued the key prompt yields no key, so the open fails and the vault is not
    // marked secure.
    EXPECT_FALSE(open(path));
    EXPECT_FALSE(vault.secure);
    EXPECT_FALSE(vault.connection);
}

TEST_F(VaultEncryptionTest, CancelledKeyAtCloseKeepsThePlainVaultAndAsksAgain) {
    const std::string plain = writePlainVault("v.ddb");
    const std::string before = dir.read("v.ddb");
    vault.path = plain;
    vault.secure = true;
    // Called twice with nothing queued. Each call shows one key prompt and stops there, and the
    // vault stays marked secure, so the next close asks again.
    encryptOnClose(vault, prompts, progress);
    encryptOnClose(vault, prompts, progress);
    ASSERT_EQ(prompts.shown().size(), 2u);
    for (const auto& shown : prompts.shown()) {
        EXPECT_EQ(shown.kind, "text");
        EXPECT_EQ(shown.title, "Enter Encryption Key");
        EXPECT_EQ(shown.mode, TextEntryMode::Password);
    }
    EXPECT_EQ(dir.read("v.ddb"), before);
    EXPECT_FALSE(fs::exists(plain + "s"));
    EXPECT_TRUE(vault.secure);
}

TEST_F(VaultEncryptionTest, ConversionAtCloseRemindsAndReportsSuccess) {
    const std::string plain = writePlainVault("v.ddb");
    vault.path = plain;
    vault.secure = true;
    prompts.queueText(kKey);
    prompts.queueText(kKey);
    encryptOnClose(vault, prompts, progress);
    // The two key prompts are recorded with empty texts. They are followed by the reminder to
    // write the key down, then the success box.
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"", "", "v.ddb is about to be encrypted with the key you typed.     \n"
                                                "Please write it down now! Encrypted vaults can NOT be opened without keys.     ",
                                        "The current vault was encrypted successfully.     "}));
    // The status line used at close differs from the one encryptVaultFile shows.
    EXPECT_EQ(progress.statuses.front(), "Encrypting Current Vault - Please wait...");
    EXPECT_FALSE(fs::exists(plain));
    prompts.queueText(kKey);
    ASSERT_TRUE(open(plain + "s"));
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
}

TEST_F(VaultEncryptionTest, NewKeyIsTypedTwiceAndAMismatchAsksAgain) {
    const std::string plain = writePlainVault("v.ddb");
    vault.path = plain;
    vault.secure = true;
    // The first two keys differ, so an error box follows; the second pair matches.
    prompts.queueText("first-try-1");
    prompts.queueText("first-try-2");
    prompts.queueText(kKey);
    prompts.queueText(kKey);
    encryptOnClose(vault, prompts, progress);
    const auto& shown = prompts.shown();
    // Seven boxes: enter, confirm, mismatch error, enter, confirm, then the two shown after a
    // match, of which index 5 is not checked. The titles entry at index 2 is never read.
    ASSERT_EQ(shown.size(), 7u);
    const char* titles[] = {"Enter Encryption Key", "Confirm Encryption Key", nullptr, "Enter Encryption Key",
                            "Confirm Encryption Key"};
    for (size_t i : {0u, 1u, 3u, 4u}) {
        EXPECT_EQ(shown[i].kind, "text") << i;
        EXPECT_EQ(shown[i].title, titles[i]) << i;
        EXPECT_EQ(shown[i].mode, TextEntryMode::Password) << i;
    }
    EXPECT_EQ(shown[2].icon, Icon::Error);
    EXPECT_EQ(shown[2].text, "The two keys you typed are different. Please type the key again.     ");
    EXPECT_EQ(shown[6].text, "The current vault was encrypted successfully.     ");
    EXPECT_FALSE(fs::exists(plain));
    prompts.queueText(kKey);
    ASSERT_TRUE(open(plain + "s"));
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
}

TEST_F(VaultEncryptionTest, CancelledConfirmationConvertsNothing) {
    const std::string plain = writePlainVault("v.ddb");
    const std::string before = dir.read("v.ddb");
    vault.path = plain;
    vault.secure = true;
    // Only one key is queued, so the confirmation prompt gets none and nothing is converted.
    prompts.queueText(kKey);
    encryptOnClose(vault, prompts, progress);
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown().back().title, "Confirm Encryption Key");
    EXPECT_EQ(dir.read("v.ddb"), before);
    EXPECT_FALSE(fs::exists(plain + "s"));
    EXPECT_TRUE(vault.secure);
}

TEST_F(VaultEncryptionTest, ConversionWithSecureTwinPresentKeepsBoth) {
    const std::string plain = writePlainVault("x.ddb");
    // A foreign file already holds the secure name, so the conversion at close is refused and both
    // files are kept.
    dir.write("x.ddbs", "someone else's secure vault");
    const std::string before = dir.read("x.ddb");
    vault.path = plain;
    vault.secure = true;
    prompts.queueText(kKey);
    prompts.queueText(kKey);
    encryptOnClose(vault, prompts, progress);
    EXPECT_EQ(prompts.texts().back(), "Secure vault " + plain + "s already exists.      ");
    EXPECT_EQ(dir.read("x.ddb"), before);
    EXPECT_EQ(dir.read("x.ddbs"), "someone else's secure vault");
}

TEST_F(VaultEncryptionTest, PlainDatabaseUnderSecureNameIsOfferedForEncryption) {
    const std::string question =
        "v.ddbs is not encrypted: it holds a plain vault left behind by an interrupted session.     \n"
        "Do you want to encrypt it now with the key you just typed?     ";
    // A plain vault stored under the .ddbs name.
    const std::string path = writePlainVault("v.ddbs");
    const std::string before = dir.read("v.ddbs");

    prompts.queueText(kKey);
    // The key, then No: the open fails and the file stays plain.
    prompts.queue(Answer::No);
    EXPECT_FALSE(open(path));
    EXPECT_EQ(prompts.texts().back(), question);
    EXPECT_EQ(dir.read("v.ddbs"), before);

    prompts.queueText(kKey);
    // The key, then Yes: the file is encrypted in place and then opened.
    prompts.queue(Answer::Yes);
    ASSERT_TRUE(open(path));
    EXPECT_EQ(queryInteger(vault.connection.get(), "select count() from vault"), 1);
    EXPECT_FALSE(fileHas(path, kHeader));
    // Decrypting the first 16 bytes with the key gives back the header with its zero byte.
    EXPECT_EQ(blowfish(kKey, dir.read("v.ddbs").substr(0, 16), false), std::string(kHeader, 16));
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
}

TEST_F(VaultEncryptionTest, SecureVaultNeverEntersWriteAheadMode) {
    const std::string path = writeSecureVault();
    prompts.queueText(kKey);
    ASSERT_TRUE(open(path));
    Statement mode(vault.connection.get(), "PRAGMA journal_mode=WAL");
    ASSERT_TRUE(mode.nextRow(1));
    EXPECT_NE(mode.text(0), "wal");
    EXPECT_FALSE(fs::exists(path + "-wal"));
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
}

TEST_F(VaultEncryptionTest, SpilledTemporaryDataReadsBackThroughTheThrowawayKey) {
    // Temporary files of any connection go through the cipher layer once it is in place.
    attachVaultKey(dir.file("unused.ddbs"), kKey);
    // The vault below is a plain .ddb with no key attached to it.
    detachVaultKey(dir.file("unused.ddbs"));
    test::writeEmptyVault(dir.file("v.ddb"));
    Connection connection;
    ASSERT_TRUE(connection.open(dir.file("v.ddb")));
    // temp_store=1 keeps temporary tables in files by default. A 10-page cache forces them to
    // spill to those files.
    executeIgnoringResult(connection.get(), "PRAGMA temp_store=1");
    executeIgnoringResult(connection.get(), "PRAGMA cache_size=10");
    // 20000 rows of 333 random bytes each, far more than ten pages can hold.
    Statement create(connection.get(), "create temp table t as with recursive c(n) as (select 1 union all "
                                       "select n + 1 from c where n < 20000) select n, randomblob(333) as b from c");
    ASSERT_TRUE(create.execute());
    // Ordering by the blob sends every row through temporary storage. The sum of 1 to 20000 is
    // 20000 × 20001 / 2 = 200010000.
    EXPECT_EQ(queryInteger(connection.get(), "select sum(n) from (select n from t order by b)"), 200010000);
    // 20000 × 333 = 6,660,000 bytes must read back whole.
    EXPECT_EQ(queryInteger(connection.get(), "select sum(length(b)) from t"), 20000 * 333);
}

}  // namespace
}  // namespace arkelon
