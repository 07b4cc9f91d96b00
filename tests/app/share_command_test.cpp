// The Share button on a real vault: its questions in order, the same-vault refusal under
// another name, the log, the secure share and the mail program's answer.
#include "app/share_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/crypto/vault_encryption.h"
#include "core/ports/mail_client.h"
#include "item_commands_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Stands in for the mail program: each compose call appends the path it was given, so a test can
// check whether anything was mailed and what. It answers with `result`, which a test sets to
// Failed to see the failure message.
class RecordingMail final : public MailClient {
public:
    MailResult compose(const std::string& attachment) override {
        attached.push_back(attachment);
        return result;
    }
    MailResult result = MailResult::Done;
    std::vector<std::string> attached;
};

// Each test starts from two stored items, one filed under category Work and one under none,
// already loaded into the list.
class ShareCommandTest : public test::ItemCommandsTest {
protected:
    void SetUp() override {
        store({{source("a.txt"), "alpha", "Work", 1}, {source("b.txt"), "beta", "none", 1}});
        load();
    }
    // Runs the command on the given list rows, with the fixture's context, the recording result
    // log and the fake mail.
    void share(std::vector<int> rows) { shareSelectedItems(context, resultLog, mail, rows); }

    // Plain target file in the test folder; a secure share writes to this name with an s appended
    // instead.
    std::string destination = dir.file("out.ddb");
    RecordingMail mail;
};

TEST_F(ShareCommandTest, SharesAsksToMailAndLogsBoth) {
    // Answers are used in the order asked: Yes to share, the save path for the file dialog, then
    // Yes to the mail question. The success message takes no answer of its own.
    prompts.queue(Answer::Yes);
    prompts.queue(std::optional<std::string>(destination));
    prompts.queue(Answer::Yes);
    share({0, 1});
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{
                  "Do you want to share your vault?     \nOnly highlited items in your current screen view will be "
                  "shared.      ",
                  "Vault (*.ddb)|*.ddb||",
                  "All specified vault items were shared successfully.     \n" + destination,
                  "Do you want to email your shared vault?     "}));
    // The copy's categories table lists only Work, the one category among the shared items other
    // than none.
    EXPECT_EQ(test::queryText(destination, "select count() from vault"), "2");
    EXPECT_EQ(test::queryText(destination, "select group_concat(category) from categories"), "Work");
    EXPECT_EQ(mail.attached, std::vector<std::string>{destination});
    // The share entry names the file only and the mail entry gives the full path; logActions joins
    // them with |.
    EXPECT_EQ(logActions(), "Shared vault: out.ddb|Emailed: " + destination);
}

TEST_F(ShareCommandTest, RefusesTheOpenVaultUnderAnotherNameAndTellsAFailedMail) {
    prompts.queue(Answer::Yes);
    // sub is created so that every folder named in the next path exists.
    fs::create_directory(dir.file("sub"));
    // The text goes through ./ and sub/.. yet lands on the open vault's file, so the refusal
    // depends on the resolved location rather than on the spelling.
    prompts.queue(std::optional<std::string>(dir.path() + "./sub/../v.ddb"));
    share({0});
    EXPECT_EQ(prompts.texts().back(), "Source and Destination Vaults can not be the same.     ");
    // The refusal left the open vault's two items in place.
    EXPECT_EQ(test::queryText(path, "select count() from vault"), "2");

    // Second share on the same fixture: the mail now fails, which shows a message and adds no
    // Emailed entry, so the log holds only the one share line.
    mail.result = MailResult::Failed;
    prompts.queue(Answer::Yes);
    prompts.queue(std::optional<std::string>(destination));
    prompts.queue(Answer::Yes);
    share({1});
    EXPECT_EQ(prompts.texts().back(), "Unable to initialize your default Email client.     ");
    EXPECT_EQ(logActions(), "Shared vault: out.ddb");
}

TEST_F(ShareCommandTest, ASecureShareIsAskedForFirstWithItsKeyTypedTwiceAndWrittenOnlyEncrypted) {
    // Marking the open vault secure makes the command ask whether to encrypt the share right after
    // the file dialog.
    state.vault.secure = true;
    prompts.queue(Answer::Yes);
    prompts.queue(std::optional<std::string>(destination));
    prompts.queue(Answer::Yes);
    // The first pair of keys differs, which brings a warning and both key prompts again; the
    // second pair matches and becomes the share's key.
    prompts.queueText("Share0Key9");
    prompts.queueText("Share0Key8");
    prompts.queueText("Share0Key9");
    prompts.queueText("Share0Key9");
    // No to the mail question, so nothing is attached.
    prompts.queue(Answer::No);
    share({0});
    std::vector<std::string> seen;
    // Key prompts are text inputs, compared by their title; every other prompt is compared by its
    // message text.
    for (const test::Shown& shown : prompts.shown()) seen.push_back(shown.kind == "text" ? shown.title : shown.text);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Do you want to share your vault?     \nOnly highlited items in your current screen view will be "
                        "shared.      ",
                        "Vault (*.ddb)|*.ddb||",
                        "Do you want to encrypt your shared vault?     ",
                        "Enter Encryption Key",
                        "Confirm Encryption Key",
                        "The two keys you typed are different. Please type the key again.     ",
                        "Enter Encryption Key",
                        "Confirm Encryption Key",
                        "All specified vault items were shared successfully.     \n" + destination + "s",
                        "The shared vault was encrypted successfully.     ",
                        "Do you want to email your shared vault?     "}));
    // Only the encrypted copy, with s appended to the chosen name, is left on disk; the plain name
    // chosen in the dialog does not exist.
    EXPECT_FALSE(fs::exists(destination));
    ASSERT_TRUE(fs::exists(destination + "s"));
    Connection shared;
    // Opening with the confirmed key shows the copy was encrypted with that key.
    EXPECT_TRUE(openSourceVault(shared, destination + "s", "Share0Key9"));
    closeSourceVault(shared, destination + "s");
    EXPECT_EQ(test::queryText(path, "select count() from vault"), "2");
    EXPECT_EQ(logActions(), "Shared vault: out.ddbs");
}

TEST_F(ShareCommandTest, ADamagedItemIsLoggedWithItsFaultAndNotShared) {
    // A checksum of '1' no longer matches b.txt's stored content, so the damage is found only by
    // checking the content against it.
    runSql(("update vault set checksum='1' where name='" + source("b.txt") + "'").c_str());
    prompts.queue(Answer::Yes);
    prompts.queue(std::optional<std::string>(destination));
    share({0, 1});
    // The log opens with one line for the damaged item, its fault in brackets, while a.txt is
    // still copied.
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].lines,
              std::vector<std::string>{"Unable to share file: b.txt (its content does not match its checksum)"});
    EXPECT_EQ(test::queryText(destination, "select group_concat(name) from vault"), source("a.txt"));
}

TEST_F(ShareCommandTest, NothingSelectedIsToldAndAFailedItemShowsTheShareLog) {
    // With no rows selected the command says so and asks nothing else, not even whether to share.
    share({});
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"You need to select at least one item to share first.     "});
    runSql("create table other(x)");
    // A row the list shows but the vault no longer holds.
    runSql(("delete from vault where name='" + source("b.txt") + "'").c_str());
    prompts.queue(Answer::Yes);
    prompts.queue(std::optional<std::string>(destination));
    // The list still shows b.txt, but its vault row is gone, so its share fails with a plain line
    // that gives no fault in brackets.
    share({0, 1});
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Share Log");
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"Unable to share file: b.txt"});
    EXPECT_TRUE(mail.attached.empty());
}

}  // namespace
}  // namespace arkelon
