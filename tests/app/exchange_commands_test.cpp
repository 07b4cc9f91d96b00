// The window's reports and Edit → Upload on a real vault, with doubles at the seams.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/report_command.h"
#include "app/upload_command.h"
#include "item_commands_fixture.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

class ExchangeCommandsTest : public test::ItemCommandsTest {
protected:
    ExchangeCommandsTest() {
        // One item, report.doc, holding the 11 bytes "report body" in category NONE.
        store({{source("docs/report.doc"), "report body", "NONE", 1}});
        load();
    }

    // The Export Options dialog as the user works it: the clicks, then Save or Cancel.
    ReportServices reports(std::function<void(ExportOptions&)> clicks) {
        // Applies the clicks, then cancels when they did not save, as closing the dialog would.
        return {folders, prompts, apps, [clicks](ExportOptions& options) {
                    clicks(options);
                    if (!options.saved()) options.cancel();
                }};
    }

    // Reports are written into the Share folder.
    std::string share(const std::string& name) const { return folders.share() + name; }
};

TEST_F(ExchangeCommandsTest, ExportOptionsSaveOnlyOnceATypeIsChosen) {
    // Save does nothing until a format is chosen. Category, toggled twice, ends false; label,
    // toggled once, ends true.
    ExportOptions options(true);
    EXPECT_FALSE(options.saveEnabled());
    options.toggleCategory();
    options.save();
    EXPECT_FALSE(options.saved().has_value());
    options.chooseFormat(ReportFormat::Xml);
    options.toggleLabel();
    options.toggleCategory();
    options.save();
    EXPECT_EQ(options.saved(), true);
    EXPECT_FALSE(options.fields().category);
    EXPECT_TRUE(options.fields().label);
}

TEST_F(ExchangeCommandsTest, DetailsGoToShareAndAreOfferedForOpening) {
    // The export removes an older file left in Share.
    dir.write("Share/old.txt", "earlier report");
    prompts.queue(Answer::Yes);
    exportVaultDetails(reports([](ExportOptions& o) {
                           o.chooseFormat(ReportFormat::Xml);
                           o.toggleCategory();
                           o.save();
                       }),
                       state.vault, state.list.sortTail());
    // The report is named by the vault file name plus the format's extension.
    const std::string report = share("v.ddb.xml");
    ASSERT_EQ(prompts.texts(), (std::vector<std::string>{"Vault details were exported successfully.     \nLocation: " +
                                                          report + "     \nDo you want to open it now?     "}));
    EXPECT_EQ(apps.opened, std::vector<std::string>{report});
    // The size 11B is the length of "report body".
    EXPECT_EQ(dir.read("Share/v.ddb.xml"),
              "<?xml version=\"1.0\"?><ITEMS><ITEM><NAME>report.doc</NAME><DESCRIPTION></DESCRIPTION>"
              "<DATE>2026-01-02 03-04-05</DATE><REVISION>1</REVISION><CATEGORY>NONE</CATEGORY><SIZE>11B</SIZE></ITEM>"
              "</ITEMS>");
    EXPECT_FALSE(fs::exists(dir.file("Share/old.txt")));
}

TEST_F(ExchangeCommandsTest, LogReportCancelAndFailure) {
    // The clicks never save, so the wrapper cancels: no prompt and no file.
    exportChangeLog(reports([](ExportOptions& o) { o.chooseFormat(ReportFormat::Html); }), state.vault);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(fs::exists(share("v.ddb_log.html")));

    // The Share folder cannot be made: a file has its name.
    dir.write("Share", "in the way");
    exportChangeLog(reports([](ExportOptions& o) {
                        o.chooseFormat(ReportFormat::Html);
                        o.save();
                    }),
                    state.vault);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    // The log report is named by the vault file name plus "_log.html".
    EXPECT_EQ(prompts.shown()[0].text, "Unable to create " + share("v.ddb_log.html") + "     ");
    EXPECT_TRUE(apps.opened.empty());
}

TEST_F(ExchangeCommandsTest, UploadRulesCheckShowAndKeepTheUploadedFlag) {
    // The third login field is the password; an empty one stops start with a prompt.
    FtpUploadRules rules(folders.temp() + "report.doc", {"host", "ann", "", ""}, prompts);
    EXPECT_EQ(rules.caption(), "FTP (Upload) - report.doc");
    EXPECT_EQ(rules.status(), "Ready...");
    EXPECT_FALSE(rules.start({"host", "ann", "", ""}));
    EXPECT_EQ(prompts.texts().back(), "Please enter Password Name first.     ");

    ASSERT_TRUE(rules.start({"host", "ann", "pw", ""}));
    EXPECT_EQ(rules.status(), "Connecting...");
    // A second start is refused while an upload runs, until finish is called.
    EXPECT_FALSE(rules.start({"host", "ann", "pw", ""}));  // one upload at a time
    rules.finish({FtpOutcome::Uploaded, true, ""});
    EXPECT_EQ(rules.status(), "Uploaded successfully...");

    ASSERT_TRUE(rules.start({"host", "ann", "bad", ""}));
    rules.finish({FtpOutcome::ConnectFailed, false, "Access denied: 530"});
    EXPECT_EQ(rules.status(), "Failed to connect...");
    // The failure text is shown with the dialog's trailing padding.
    EXPECT_EQ(prompts.texts().back(), "Access denied: 530.     ");
    // uploaded() stays true after a later failed upload.
    EXPECT_TRUE(rules.uploaded());  // once set it stays set
}

// The forgotten-password note is shown on the first upload only, for the life of this rules
// object.
TEST_F(ExchangeCommandsTest, APasswordNoStoreKeptIsToldOncePerDialog) {
    FtpUploadRules rules(folders.temp() + "report.doc", {"host", "ann", "", ""}, prompts);
    for (int upload = 0; upload < 2; ++upload) {
        ASSERT_TRUE(rules.start({"host", "ann", "pw", ""}));
        FtpUploadResult result;
        result.outcome = FtpOutcome::Uploaded;
        result.loggedIn = true;
        result.passwordForgotten = true;
        rules.finish(result);
    }
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Information);
    EXPECT_EQ(prompts.shown()[0].text, "The password is not remembered: no secret store answered.     ");
    EXPECT_EQ(rules.status(), "Uploaded successfully...");
}

TEST_F(ExchangeCommandsTest, UploadWritesTheWorkFileAndLogsOnlyWhatWentUp) {
    // Both times the work file is written to Temp and handed over, but only the upload that went
    // up is logged, once.
    for (const bool wentUp : {false, true}) {
        std::string sent;
        const UploadServices upload{folders, prompts, progress, [&](const std::string& workFile) {
                                        sent = workFile;
                                        return wentUp;
                                    }};
        uploadItem(state, upload, shownKeys().front());
        EXPECT_EQ(sent, folders.temp() + "report.doc");
        EXPECT_EQ(dir.read("Temp/report.doc"), "report body");
    }
    EXPECT_EQ(logActions(), "Uploaded: " + folders.temp() + "report.doc");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ExchangeCommandsTest, AnItemThatCannotBeWrittenIsNotUploaded) {
    // Temp cannot be made: a file has its name.
    dir.write("Temp", "in the way");
    // The flag stays false because extraction fails before any upload starts.
    bool ran = false;
    const UploadServices upload{folders, prompts, progress, [&](const std::string&) { return ran = true; }};
    uploadItem(state, upload, shownKeys().front());
    EXPECT_FALSE(ran);
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"Unable to extract: report.doc.     \nError: The Temp folder cannot be made."});
}

// A backslash is part of a file name here: the work file, and the name sent, is the whole name.
TEST_F(ExchangeCommandsTest, AnItemWhoseNameHoldsABackslashIsUploadedUnderThatName) {
    store({{source("docs/we\\ird.txt"), "odd name", "NONE", 1}});
    load();
    std::string sent;
    const UploadServices upload{folders, prompts, progress, [&](const std::string& workFile) {
                                    sent = workFile;
                                    return true;
                                }};
    uploadItem(state, upload, source("docs/we\\ird.txt") + "|1");
    // The backslash stays in the file name, both in the path sent and in the file written.
    EXPECT_EQ(sent, folders.temp() + "we\\ird.txt");
    EXPECT_EQ(dir.read("Temp/we\\ird.txt"), "odd name");
    EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
}  // namespace arkelon
