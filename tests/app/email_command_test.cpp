// The Edit window's Email action on a real vault: each form's file as the mail program gets it,
// the change-log row, and the refusals that must leave the open vault whole.
#include "app/email_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/pack/archive_entries.h"
#include "core/ports/mail_client.h"
#include "item_commands_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Shown after the save prompt for a Vault or ZipArchive form comes back without a path.
constexpr const char* kNameRequired =
    "To share vault items as vaults or zip archives, vault or archive name is required.     ";
// Shown when compose returns MailResult::Failed.
constexpr const char* kNoMailProgram = "Unable to initialize your default Email client.     ";

// Records each attachment path and reads the file's bytes inside compose, so the content is
// captured as the mail program gets it; answers with result.
class RecordingMail final : public MailClient {
public:
    MailResult compose(const std::string& attachment) override {
        attached.push_back(attachment);
        std::ifstream in(attachment, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return result;
    }
    MailResult result = MailResult::Done;
    std::vector<std::string> attached;
    std::vector<std::string> contents;
};

class EmailCommandTest : public test::ItemCommandsTest {
protected:
    // Stores a.txt in Work and b.txt in none, loads them, and makes the kept folder that the
    // keeper copies into.
    void SetUp() override {
        store({{source("a.txt"), "alpha bytes", "Work", 1}, {source("b.txt"), "beta", "none", 1}});
        load();
        fs::create_directories(dir.file("kept"));
    }
    void email(std::optional<ShareForm> form, const std::string& rowKey) {
        // The chooser records its caption and returns form, where nullopt stands for a cancelled
        // dialog. The keeper copies the file being sent into kept/ under its short name and
        // returns that copy, which is what the mail client then receives.
        const EmailServices emailing{mail,
                                     [&, form](const std::string& caption) {
                                         captions.push_back(caption);
                                         return form;
                                     },
                                     [&](const std::string& sent) {
                                         const std::string copy = dir.file("kept/") + shortName(sent);
                                         fs::copy_file(sent, copy, fs::copy_options::overwrite_existing);
                                         return copy;
                                     }};
        emailItem(context, emailing, rowKey);
    }
    std::string keyA() const { return source("a.txt") + "|1"; }

    RecordingMail mail;
    std::vector<std::string> captions;
};

TEST_F(EmailCommandTest, EachFormHandsItsFileToTheMailProgramAndLogsIt) {
    const std::string temp = folders.temp();
    fs::create_directories(temp);
    dir.write("Temp/left-over.txt", "old");
    ASSERT_TRUE(fs::exists(temp + "left-over.txt"));
    // Temp is emptied before the item is extracted, so the left-over file is gone afterwards.
    email(ShareForm::OriginalFile, keyA());
    EXPECT_EQ(captions, std::vector<std::string>{"Email Options"});
    ASSERT_EQ(mail.attached, std::vector<std::string>{dir.file("kept/a.txt")});
    EXPECT_EQ(mail.contents.back(), "alpha bytes");
    EXPECT_FALSE(fs::exists(temp + "left-over.txt"));

    const std::string vault = dir.file("one.ddb");
    prompts.queue(std::optional<std::string>(vault));
    email(ShareForm::Vault, keyA());
    EXPECT_EQ(mail.attached.back(), vault);
    // The new vault holds one row named by the work file in Temp, with the same checksum as the
    // source row. Its keyword, category and label are reset to none and scanned to no, and no
    // categories are copied.
    EXPECT_EQ(test::queryText(vault, "select name||'|'||keyword||'|'||revision||'|'||category||'|'||label||'|'||scanned "
                                     "from vault"),
              temp + "a.txt|none|1|none|none|no");
    EXPECT_EQ(test::queryText(vault, "select checksum from vault"),
              test::queryText(path, "select checksum from vault where name='" + source("a.txt") + "'"));
    EXPECT_EQ(test::queryText(vault, "select count() from categories"), "0");

    const std::string zip = dir.file("one.zip");
    prompts.queue(std::optional<std::string>(zip));
    email(ShareForm::ZipArchive, keyA());
    EXPECT_EQ(mail.attached.back(), zip);
    const ArchiveListing listed = listArchive(ArchiveKind::Zip, zip);
    ASSERT_EQ(listed.entries.size(), 1u);
    EXPECT_EQ(listed.entries[0].name, "a.txt");

    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Vault (*.ddb)|*.ddb||", "Zip Archive (*.zip)|*.zip||"}));
    // Each form logs the short name of the file it attached.
    EXPECT_EQ(logActions(), "Emailed: a.txt|Emailed: one.ddb|Emailed: one.zip");
}

// The open vault under another spelling, and the work file itself, are never written over.
TEST_F(EmailCommandTest, RefusesDestinationsThatWouldReplaceWhatIsSent) {
    fs::create_directories(dir.file("sub"));
    fs::create_directories(folders.temp());
    // Resolves through ./ and sub/.. to the open vault v.ddb, so the check must compare resolved
    // paths rather than strings.
    const std::string sameVault = dir.path() + "/./sub/../v.ddb";
    struct Case {
        ShareForm form;
        std::string destination;
        std::string refusal;
    };
    // Temp plus a.txt is the work file the item is extracted to, so a vault or zip written there
    // would replace what is being sent.
    const Case cases[] = {
        {ShareForm::Vault, sameVault, "Source and Destination Vaults can not be the same.     "},
        {ShareForm::ZipArchive, sameVault, "Source and Destination Vaults can not be the same.     "},
        {ShareForm::Vault, folders.temp() + "a.txt", "Vault and Vault Item can not be the same.     "},
        {ShareForm::ZipArchive, folders.temp() + "a.txt", "Zip Archive and Vault Item can not be the same.     "},
    };
    for (const Case& c : cases) {
        prompts.queue(std::optional<std::string>(c.destination));
        // Only the texts added by this case are compared.
        const size_t before = prompts.texts().size();
        email(c.form, keyA());
        const std::vector<std::string> texts = prompts.texts();
        const std::string filter = c.form == ShareForm::Vault ? "Vault (*.ddb)|*.ddb||" : "Zip Archive (*.zip)|*.zip||";
        // The save prompt, then the refusal alone.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()),
                  (std::vector<std::string>{filter, c.refusal}))
            << c.destination;
        // The open vault still holds both rows after each refusal.
        EXPECT_EQ(test::queryText(path, "select count() from vault"), "2");
    }
    EXPECT_TRUE(mail.attached.empty());
    EXPECT_EQ(logActions(), "");
}

TEST_F(EmailCommandTest, CancelsAndFailuresSendNothingAndLogNothing) {
    email(std::nullopt, keyA());
    EXPECT_TRUE(prompts.texts().empty());

    // Nothing is queued for the save prompt, so it returns no path and the name-required refusal
    // follows.
    email(ShareForm::ZipArchive, keyA());  // the save prompt cancelled
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Zip Archive (*.zip)|*.zip||", kNameRequired}));

    // The row is deleted behind the loaded list, so extraction fails on a key that is still
    // listed.
    runSql(("delete from vault where name='" + source("b.txt") + "'").c_str());
    email(ShareForm::OriginalFile, source("b.txt") + "|1");  // gone since it was listed
    EXPECT_EQ(prompts.texts().size(), 3u);
    EXPECT_EQ(prompts.texts().back(), "Unable to extract: b.txt.     \nError: The item is not in the vault");
    EXPECT_TRUE(mail.attached.empty());

    // compose is still called once with the file, but its failure shows kNoMailProgram and no log
    // row is written.
    mail.result = MailResult::Failed;
    email(ShareForm::OriginalFile, keyA());
    EXPECT_EQ(prompts.texts().back(), kNoMailProgram);
    EXPECT_EQ(mail.attached.size(), 1u);
    EXPECT_EQ(logActions(), "");
}

}  // namespace
}  // namespace arkelon
