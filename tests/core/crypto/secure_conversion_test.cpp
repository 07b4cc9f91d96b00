// Conversions between plain and secure vaults as the file system sees them: links, keys typed
// on other systems, and runs stopped half way.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/vault_keys.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/file_cipher.h"
#include "core/crypto/vault_encryption.h"
#include "core/store/statement.h"
#include "support/encryption_hooks.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/shown.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

// Key used for each conversion. It is all ASCII, so its bytes are the same in Latin-1 and in
// UTF-8.
const std::string kKey = "correct-horse-42";
// Stored as the item's content, so plaintext can be spotted in the raw bytes of any file.
const std::string kMarker = "PLAIN-CONTENT-MARKER";
// The text SQLite writes at the start of a database file. As a char array it is 16 bytes: 15
// letters and a closing zero.
constexpr char kHeader[] = "SQLite format 3";

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file below `folder`, links not followed.
std::vector<fs::path> regularFiles(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
    return files;
}

// Names of a folder's direct entries, sorted so they compare equal to a sorted expected list
// whatever order the directory returns them in.
std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

class SecureConversionTest : public ::testing::Test {
protected:
    // Registers the encryption hooks on the fixture's prompts and progress before any test body
    // runs, so calls made with `hooks` go through the cipher.
    SecureConversionTest() { addVaultEncryption(hooks, prompts, progress); }

    // Writes an empty vault, inserts one item carrying kMarker, and returns the full path.
    std::string writePlainVault(const std::string& name) {
        const std::string path = dir.file(name);
        test::writeEmptyVault(path);
        test::insertItems(path, {{.name = "/docs/a.txt", .content = kMarker}});
        return path;
    }
    // Opens with `typed` as the key box would hand it over, counts the items and closes.
    bool opensWith(const std::string& path, const std::string& typed) {
        // Its own prompt script keeps the key handed over here apart from the fixture's queued
        // answers.
        test::ScriptedPrompts boxes;
        boxes.queueText(typed);
        OpenVault opened;
        opened.path = path;
        if (!test::shown(boxes, openVaultFull(opened, progress, test::encryptionHooks(boxes, progress)))) return false;
        // writePlainVault inserted exactly one item, so a count of 1 shows the pages decrypted
        // correctly.
        const bool counted = queryInteger(opened.connection.get(), "select count() from vault") == 1;
        // Closing and then encrypting leaves the file encrypted again for the checks that follow.
        closeVault(opened, hooks);
        encryptOnClose(opened, boxes, progress);
        return counted;
    }
    void expectNoPlaintext() {
        // Scans every regular file under the temporary folder, leftovers included, for the SQLite
        // header and the marker.
        for (const fs::path& file : regularFiles(dir.path())) {
            const std::string bytes = readAll(file);
            EXPECT_EQ(bytes.find(kHeader), std::string::npos) << file;
            EXPECT_EQ(bytes.find(kMarker), std::string::npos) << file;
        }
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    VaultHooks hooks;
};

TEST_F(SecureConversionTest, EncryptingThroughALinkConvertsTheFileAndMovesTheLink) {
    fs::create_directory(dir.file("real"));
    const std::string real = writePlainVault("real/vault.ddb");
    // The link target is relative, so it is resolved from the link's own folder.
    fs::create_symlink("real/vault.ddb", dir.file("link.ddb"));
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(dir.file("link.ddb"), kKey, progress)));
    // No box may be shown. If one was, its text is printed with the failure.
    EXPECT_TRUE(prompts.texts().empty()) << prompts.texts().front();
    // The plain file behind the link is replaced by its .ddbs twin. The link itself is renamed to
    // .ddbs and points at that twin.
    EXPECT_FALSE(fs::exists(real));
    EXPECT_FALSE(fs::is_symlink(dir.file("link.ddb")));
    ASSERT_TRUE(fs::is_symlink(dir.file("link.ddbs")));
    EXPECT_TRUE(fs::equivalent(dir.file("link.ddbs"), real + "s"));
    expectNoPlaintext();
    EXPECT_TRUE(opensWith(dir.file("link.ddbs"), kKey));
    EXPECT_TRUE(opensWith(real + "s", kKey));
}

TEST_F(SecureConversionTest, WindowConversionThroughALinkLeavesNoPlaintext) {
    fs::create_directory(dir.file("real"));
    writePlainVault("real/vault.ddb");
    // This time the link target is an absolute path.
    fs::create_symlink(dir.file("real/vault.ddb"), dir.file("link.ddb"));
    OpenVault vault;
    vault.path = dir.file("link.ddb");
    vault.secure = true;
    // Two keys are queued: one for the key box and one for its confirmation.
    prompts.queueText(kKey);
    prompts.queueText(kKey);
    encryptOnClose(vault, prompts, progress);
    // Messages must match to the last character, trailing spaces included.
    EXPECT_EQ(prompts.texts().back(), "The current vault was encrypted successfully.     ");
    expectNoPlaintext();
    EXPECT_TRUE(opensWith(dir.file("link.ddbs"), kKey));
}

TEST_F(SecureConversionTest, LinksThatCanNotBeConvertedChangeNothing) {
    fs::create_directory(dir.file("real"));
    // Three links, each refused for a different reason. The first target's name ends in .sqlite.
    // The second target's secure twin real/taken.ddbs already exists. The third has busy.ddbs
    // already beside the link, under the name the link would take.
    const std::string other = writePlainVault("real/vault.sqlite");
    fs::create_symlink("real/vault.sqlite", dir.file("odd.ddb"));
    const std::string taken = writePlainVault("real/taken.ddb");
    dir.write("real/taken.ddbs", "someone else's secure vault");
    fs::create_symlink("real/taken.ddb", dir.file("taken.ddb"));
    writePlainVault("real/busy.ddb");
    dir.write("busy.ddbs", "a file under the link's new name");
    fs::create_symlink("real/busy.ddb", dir.file("busy.ddb"));
    // Snapshot of the real folder, so the final check shows that no case created, renamed or
    // removed a target.
    const auto before = names(dir.file("real"));
    struct Case {
        std::string link;
        std::string message;
    };
    const Case cases[] = {
        {"odd.ddb", dir.file("odd.ddb") + " is a link to " + other +
                        ", which can not be converted: its name does not end in .ddb.     "},
        {"taken.ddb", "Secure vault " + taken + "s already exists.      "},
        {"busy.ddb", "Secure vault " + dir.file("busy.ddbs") + " already exists.      "},
    };
    for (const Case& c : cases) {
        // Fresh prompts for each case, so each case must show exactly its one message.
        test::ScriptedPrompts boxes;
        EXPECT_FALSE(test::shown(boxes, encryptVaultFile(dir.file(c.link), kKey, progress))) << c.link;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message});
        // The link keeps its .ddb name after a refusal.
        EXPECT_TRUE(fs::is_symlink(dir.file(c.link))) << c.link;
    }
    EXPECT_EQ(names(dir.file("real")), before);
}

TEST_F(SecureConversionTest, PlainSecureVaultBehindALinkIsEncryptedWhereItLies) {
    fs::create_directory(dir.file("real"));
    const std::string real = writePlainVault("real/v.ddbs");
    // A file named .ddbs that still holds a plain vault.
    fs::create_symlink("real/v.ddbs", dir.file("link.ddbs"));
    // The key for the open prompt, then Yes to the offer to encrypt the plain file found under the
    // secure name.
    prompts.queueText(kKey);
    prompts.queue(Answer::Yes);
    OpenVault vault;
    vault.path = dir.file("link.ddbs");
    ASSERT_TRUE(test::shown(prompts, openVaultFull(vault, progress, hooks)));
    closeVault(vault, hooks);
    encryptOnClose(vault, prompts, progress);
    // The file is encrypted where it lies: the link stays and the real file now holds only
    // ciphertext.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.ddbs")));
    expectNoPlaintext();
    EXPECT_TRUE(opensWith(real, kKey));
}

// A vault keyed on another system: the key's Latin-1 bytes given straight to the cipher.
std::string encipherWithBytes(const std::string& plain, const std::string& keyBytes) {
    const std::string secure = plain + "s";
    // Calls cipherFile directly, so the key bytes reach the cipher unchanged. Deleting the plain
    // file leaves only the twin, as a real conversion would.
    const int source = ::open(plain.c_str(), O_RDONLY);
    const int target = ::open(secure.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(cipherFile(source, target, fs::file_size(plain), keyBytes, CipherDirection::Encrypt, [](uint64_t) {}),
              FileCipherResult::Done);
    ::close(source);
    ::close(target);
    fs::remove(plain);
    return secure;
}

TEST_F(SecureConversionTest, KeysTypedWithLatin1LettersAreOneBytePerCharacter) {
    // The typed key is UTF-8, where each accented letter takes two bytes. The file's key bytes
    // hold one byte per letter, so the open must turn the first form into the second.
    const std::string typed = "cl\xC3\xA9-secr\xC3\xA8te";
    const std::string secure = encipherWithBytes(writePlainVault("w.ddb"), "cl\xE9-secr\xE8te");
    EXPECT_TRUE(opensWith(secure, typed));

    std::string thirty;
    // Thirty two-byte letters make 60 UTF-8 bytes, past the 56-byte key limit, but only 30
    // one-byte letters. Encryption therefore succeeds only if the key is converted before it
    // reaches the cipher.
    for (int i = 0; i < 30; ++i) thirty += "\xC3\xA9";
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(writePlainVault("e.ddb"), thirty, progress)));
    EXPECT_TRUE(prompts.texts().empty());
    Blowfish windows;
    // A separate cipher, keyed with the 30 single bytes the test pairs with those letters, must
    // turn the first two blocks (16 bytes) back into the header with its zero byte.
    ASSERT_TRUE(windows.setKey(std::string(30, '\xE9')));
    std::string head = dir.read("e.ddbs").substr(0, 16);
    windows.decrypt(reinterpret_cast<unsigned char*>(head.data()), head.size());
    EXPECT_EQ(head, std::string(kHeader, 16));
    EXPECT_TRUE(opensWith(dir.file("e.ddbs"), thirty));
}

TEST_F(SecureConversionTest, VaultsKeyedWithTheUtf8BytesStillOpen) {
    const std::string typed = "cl\xC3\xA9-secr\xC3\xA8te";
    // This file is keyed with the UTF-8 bytes themselves, as typed.
    const std::string secure = encipherWithBytes(writePlainVault("old.ddb"), typed);
    EXPECT_TRUE(opensWith(secure, typed));
    // A key with the accented letters left out must not open it.
    EXPECT_FALSE(opensWith(secure, "cle-secrete"));
}

TEST_F(SecureConversionTest, KeysWithoutALatin1ByteAreRefusedEverywhere) {
    // The key starts with a three-byte UTF-8 character that has no Latin-1 byte.
    const std::string euro = "\xE2\x82\xAC-key-1234";
    const std::string message =
        "The key can not contain \"\xE2\x82\xAC\". Only Latin-1 letters (those of Western European languages) can be "
        "used in keys.     ";
    const std::string plain = writePlainVault("v.ddb");
    const std::string before = dir.read("v.ddb");
    // Encryption is refused before any file is written: the source is unchanged and nothing else
    // appears in the folder.
    EXPECT_FALSE(test::shown(prompts, encryptVaultFile(plain, euro, progress)));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{message});
    EXPECT_EQ(dir.read("v.ddb"), before);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"v.ddb"});

    // A real secure vault is then made, and the same key must be refused at the open prompt as
    // well.
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(plain, kKey, progress)));
    test::ScriptedPrompts boxes;
    boxes.queueText(euro);
    OpenVault vault;
    vault.path = plain + "s";
    EXPECT_FALSE(test::shown(boxes, openVaultFull(vault, progress, test::encryptionHooks(boxes, progress))));
    EXPECT_EQ(boxes.texts().back(), message);
}

// Stops the process from inside the conversion once the cipher has been written in part.
class StoppingProgress final : public Progress {
public:
    explicit StoppingProgress(int signal) : signal_(signal) {}
    void setStatus(std::string_view) override {}
    void showBar(bool) override {}
    void setRange(int, int) override {}
    // The signal is raised from inside a progress call, so the conversion stops mid-write with its
    // temporary file still open.
    void setPosition(int position) override {
        if (position == 3) ::raise(signal_);
    }
    void repaint() override {}
    void setWaitCursor(bool) override {}
    bool takeEscape() override { return false; }

private:
    int signal_;
};

// Runs the conversion of `plain` in a child that `signal` stops half way; its wait status.
int convertInStoppedChild(const std::string& plain, int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        test::ScriptedPrompts quiet;
        StoppingProgress stopping(signal);
        ::_exit(test::shown(quiet, encryptVaultFile(plain, kKey, stopping)) ? 0 : 1);
    }
    int status = 0;
    // waitpid must reap exactly this child.
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
}

TEST_F(SecureConversionTest, StoppedConversionLeavesNoTemporaryFile) {
    // 30 × 1048576 = 31,457,280 bytes, so a stop at position 3 comes well before the end.
    dir.write("big.ddb", std::string(30 * 1048576, 'x'));
    const std::string before = dir.read("big.ddb");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const int status = convertInStoppedChild(dir.file("big.ddb"), signal);
        // The child must die by the same signal. So any handler that removes the temporary file
        // must let the signal end the process afterwards.
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        // Only the source is left: no .ddbs and no temporary file.
        EXPECT_EQ(names(dir.path()), std::vector<std::string>{"big.ddb"}) << signal;
    }
    // After all three stops, the source is byte-for-byte as it was.
    EXPECT_EQ(dir.read("big.ddb"), before);
}

TEST_F(SecureConversionTest, KilledConversionLeavesAPrivateFileTheNextOneRemoves) {
    dir.write("big.ddb", std::string(30 * 1048576, 'x'));
    // Mode 0644 lets the last check show that the finished .ddbs takes the source's mode, not the
    // temporary file's 0600.
    fs::permissions(dir.file("big.ddb"), fs::perms(0644));
    // Two look-alike names that are not leftovers of a conversion; the cleanup must keep them.
    dir.write("big.ddbs.conversion-old", "not a leftover of ours");
    dir.write("big.ddb.conversions", "nor this");
    // SIGKILL can not be caught, so the partly written temporary file stays behind.
    const int status = convertInStoppedChild(dir.file("big.ddb"), SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    std::vector<std::string> leftovers;
    for (const std::string& name : names(dir.path()))
        if (name.rfind("big.ddbs.conversion-", 0) == 0 && name != "big.ddbs.conversion-old") leftovers.push_back(name);
    ASSERT_EQ(leftovers.size(), 1u);
    // The leftover is owner-only, even though the source is 0644.
    EXPECT_EQ(fs::status(dir.file(leftovers[0])).permissions(), fs::perms(0600));

    // The next conversion of the same file removes the leftover before finishing.
    ASSERT_TRUE(test::shown(prompts, encryptVaultFile(dir.file("big.ddb"), kKey, progress)));
    // Sorted order: the leftover is gone, and both decoys and the new .ddbs remain.
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"big.ddb.conversions", "big.ddbs",
                                                          "big.ddbs.conversion-old"}));
    EXPECT_EQ(fs::status(dir.file("big.ddbs")).permissions(), fs::perms(0644));
}

}  // namespace
}  // namespace arkelon
