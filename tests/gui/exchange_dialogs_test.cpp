// The Export Options and FTP (Upload) windows, offscreen; the upload goes to a real FTP server
// on this machine, or to one that never answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "app/report_command.h"
#include "app/upload_command.h"
#include "core/ports/secret_store.h"
#include "core/settings/program_folders.h"
#include "gui/bitmap_button.h"
#include "gui/export_options_dialog.h"
#include "gui/ftp_upload_dialog.h"
#include "platform/linux/curl_ftp_client.h"
#include "support/ftp_server.h"
#include "support/named_part.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

using test::part;

// Shared fixture: a temp folder, program folders inside it, and scripted prompts that record each
// message shown.
class ExchangeDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    test::ScriptedPrompts prompts;
};

TEST_F(ExchangeDialogsTest, ExportOptionsOfferTheFieldsOnlyForTheDetails) {
    // Built with true, the options offer the field check boxes; the false case below does not.
    ExportOptions details(true);
    ExportOptionsDialog dialog(details);
    dialog.show();
    auto* save = part<BitmapButton>(dialog, "save");
    // Save starts disabled and is enabled here only after a field is ticked and HTML is chosen.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(part<QRadioButton>(dialog, "html")->toolTip(), "create report in HTML format");
    part<QCheckBox>(dialog, "label")->click();
    part<QRadioButton>(dialog, "html")->click();
    EXPECT_TRUE(save->isEnabled());
    // Clicking Save writes the choices back into details.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(details.saved(), true);
    EXPECT_EQ(details.format(), ReportFormat::Html);
    EXPECT_TRUE(details.fields().label);
    EXPECT_FALSE(details.fields().category);

    ExportOptions log(false);
    ExportOptionsDialog logDialog(log);
    logDialog.show();
    // Without details the category box is never built, but the report type group is.
    EXPECT_EQ(logDialog.findChild<QCheckBox*>("category"), nullptr);
    EXPECT_NE(logDialog.findChild<QWidget*>("reportType"), nullptr);
    // Escape closes the dialog without saving.
    QTest::keyClick(&logDialog, Qt::Key_Escape);
    EXPECT_EQ(log.saved(), false);
}

class FtpUploadDialogTest : public ExchangeDialogsTest {
protected:
    // Each upload test gets a report file to send and an empty root folder for the server.
    void SetUp() override {
        dir.write("report.doc", "report body");
        fs::create_directory(dir.file("root"));
    }

    // Fills the fields, clicks Upload and waits for the upload's end.
    void upload(FtpUploadDialog& dialog, const FtpUploadRules& rules, const std::string& server,
                const std::string& password) {
        part<QLineEdit>(dialog, "server")->setText(QString::fromStdString(server));
        part<QLineEdit>(dialog, "user")->setText("vault");
        part<QLineEdit>(dialog, "password")->setText(QString::fromStdString(password));
        QTest::mouseClick(part<BitmapButton>(dialog, "upload"), Qt::LeftButton);
        // The upload runs without blocking the click. The wait spins the event loop for up to 30
        // seconds until busy() clears, and a timeout fails and leaves this helper early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rules.busy(); }, 30000));
    }

    std::string status(const FtpUploadDialog& dialog) {
        return part<QLineEdit>(dialog, "status")->text().toStdString();
    }

    NoSecretStore secrets;
};

TEST_F(FtpUploadDialogTest, UploadsAndShowsTheOutcomeInTheStatusLine) {
    test::FtpServer server(dir.file("root"), dir.file("ftp.log"));
    // missing() returns a non-empty text when the server cannot run, and that text becomes the
    // skip reason.
    if (!server.missing().empty()) GTEST_SKIP() << server.missing();
    CurlFtpClient client;
    FtpUploadRules rules(dir.file("report.doc"), {}, prompts);
    FtpUploadDialog dialog(rules, client, secrets, folders);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "FTP (Upload) - report.doc");
    EXPECT_EQ(status(dialog), "Ready...");

    // A wrong password comes first: the status shows the failure, one prompt appears, and nothing
    // counts as uploaded.
    upload(dialog, rules, server.address(), "wrong");
    EXPECT_EQ(status(dialog), "Failed to connect...");
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The prompt ends with a period and five spaces, like the control-character message checked
    // below.
    EXPECT_TRUE(prompts.shown()[0].text.ends_with(".     ")) << prompts.shown()[0].text;
    EXPECT_FALSE(rules.uploaded());

    // The right password on the same dialog and rules then succeeds, so a failed attempt leaves
    // both usable.
    upload(dialog, rules, server.address(), test::kFtpPassword);
    EXPECT_EQ(status(dialog), "Uploaded successfully...");
    EXPECT_TRUE(rules.uploaded());
    EXPECT_EQ(dir.read("root/report.doc"), "report body");
    // The saved settings keep the server and user, with empty Password and Folder lines.
    EXPECT_EQ(dir.read("ftp.ini"), "Server:" + server.address() + "\nUser:vault\nPassword:\nFolder:\n");
}

TEST_F(FtpUploadDialogTest, EscapeStopsAnUploadToASilentServerAndTheWindowStays) {
    test::SilentServer silent;
    CurlFtpClient client;  // its own deadlines are long: only Escape ends this upload
    FtpUploadRules rules(dir.file("report.doc"), {}, prompts);
    FtpUploadDialog dialog(rules, client, secrets, folders);
    dialog.show();
    part<QLineEdit>(dialog, "server")->setText(QString::fromStdString(silent.address()));
    part<QLineEdit>(dialog, "user")->setText("vault");
    part<QLineEdit>(dialog, "password")->setText("pw");
    QTest::mouseClick(part<BitmapButton>(dialog, "upload"), Qt::LeftButton);
    // busy() is already true right after the click, so the click returned without waiting for the
    // upload.
    EXPECT_TRUE(rules.busy());
    // The window still answers while the server is silent.
    bool answered = false;
    // A zero-delay timer fires only while the event loop runs, which shows the window is not
    // blocked by the upload.
    QTimer::singleShot(0, &dialog, [&answered] { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }));
    EXPECT_TRUE(rules.busy());
    EXPECT_EQ(status(dialog), "Connecting...");
    // Escape cancels the upload. The status reports failure, the window stays, and no prompt is
    // shown.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rules.busy(); }, 30000));
    EXPECT_EQ(status(dialog), "Unable to upload...");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FtpUploadDialogTest, ControlCharactersPastedIntoAFieldAreRefused) {
    CurlFtpClient client;
    FtpUploadRules rules(dir.file("report.doc"), {}, prompts);
    FtpUploadDialog dialog(rules, client, secrets, folders);
    // The dialog is never shown; the check runs on the click alone.
    part<QLineEdit>(dialog, "server")->setText("127.0.0.1");
    part<QLineEdit>(dialog, "user")->setText("vault");
    // A carriage return and line feed in the password must be refused before any connection. busy
    // stays false, one prompt explains why, the status stays Ready and no settings file is
    // written.
    part<QLineEdit>(dialog, "password")->setText("pw\r\nDELE report.doc");
    QTest::mouseClick(part<BitmapButton>(dialog, "upload"), Qt::LeftButton);
    EXPECT_FALSE(rules.busy());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Password must not hold control characters.     "});
    EXPECT_EQ(status(dialog), "Ready...");
    EXPECT_FALSE(fs::exists(dir.file("ftp.ini")));
}

}  // namespace
}  // namespace arkelon
