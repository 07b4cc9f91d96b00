// The scanner started through QProcess for real: ClamAV with a private signature database made
// here, a stand-in that records its arguments, and the Scan For Viruses dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/virus_scan.h"
#include "core/settings/program_folders.h"
#include "gui/bitmap_button.h"
#include "gui/qt_program_starter.h"
#include "gui/virus_scan_dialog.h"
#include "platform/linux/child_process.h"
#include "support/qt_app.h"
#include "support/readable.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Asks the shell's command -v for the tool. A failed run or a non-zero exit means it is not on
// PATH, and the trailing newlines are stripped to leave a bare path.
std::optional<std::string> toolPath(const char* tool) {
    const auto found = runProcess({"sh", "-c", std::string("command -v ") + tool});
    if (!found || found->exitCode != 0) return std::nullopt;
    std::string path = found->output;
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

class VirusScanGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }

    // Starts argv through QtProgramStarter and spins a local event loop until the end callback
    // quits it, so the test gets the result of an asynchronous start as a plain return value.
    ProgramEnd run(const std::vector<std::string>& argv) {
        QObject owner;
        QtProgramStarter starter(&owner);
        ProgramEnd seen;
        QEventLoop loop;
        starter.start(argv, [&](const ProgramEnd& end) {
            seen = end;
            loop.quit();
        });
        loop.exec();
        return seen;
    }
    test::TempDir dir;
};

TEST_F(VirusScanGuiTest, ClamscanTellsACleanFileFromAnInfectedOne) {
    const auto clamscan = toolPath("clamscan");
    const auto sigtool = toolPath("sigtool");
    if (!clamscan || !sigtool) GTEST_SKIP() << "clamav (clamscan, sigtool) is not installed";
    dir.write("bad file.bin", "this stands for a virus: X5O!P%@AP-arkelon-test-signature");
    dir.write("clean file.txt", "nothing to see here");
    // sigtool --md5 prints a hash signature for the bad file. Saved as test.hdb, it is the only
    // database clamscan loads through -d.
    const auto signature = runProcess({*sigtool, "--md5", dir.file("bad file.bin")});
    ASSERT_TRUE(signature && signature->exitCode == 0);
    dir.write("test.hdb", signature->output);
    // The parameters are one string holding a quoted path with a space, so scannerArguments must
    // split it into words and drop the quotes.
    const ScannerChoice choice{*clamscan, "--no-summary -d \"" + dir.file("test.hdb") + "\""};

    const ProgramEnd clean = run(scannerArguments(choice, dir.file("clean file.txt")));
    EXPECT_TRUE(clean.started);
    // clamscan exits 0 for a clean file, 1 when a signature matched, and 2 on an error such as a
    // missing file.
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    const ProgramEnd infected = run(scannerArguments(choice, dir.file("bad file.bin")));
    EXPECT_EQ(infected.exitCode, 1) << infected.output;
    EXPECT_NE(infected.output.find("FOUND"), std::string::npos);
    EXPECT_EQ(run(scannerArguments(choice, dir.file("absent.txt"))).exitCode, 2);
}

TEST_F(VirusScanGuiTest, TheArgumentsArriveAsWordsAndAMissingProgramIsNoStart) {
    // The script prints each argument in brackets and exits 1, so its output shows exactly how the
    // words were split.
    dir.write("stand-in", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\nexit 1\n");
    fs::permissions(dir.file("stand-in"), fs::perms::owner_all);
    // The quotes make a b one word, and ;ls stays a plain word because no shell reads it. The file
    // path goes last as a single word, space and dash included.
    const ProgramEnd end = run(scannerArguments({dir.file("stand-in"), "-r \"a b\" ;ls"}, dir.file("x -y.txt")));
    EXPECT_TRUE(end.started);
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.output, "[-r][a b][;ls][" + dir.file("x -y.txt") + "]");
    // A program path that does not exist reports started as false rather than an exit code.
    EXPECT_FALSE(run({dir.file("missing program"), "x"}).started);
}

TEST_F(VirusScanGuiTest, TheDialogNeedsAScannerAndKeepsTooLongParameters) {
    test::ScriptedPrompts prompts;
    const ProgramFolders folders(dir.file("Arkelon"));
    // Empty rules hold no scanner, so Scan starts disabled until one is chosen.
    ScanDialogRules rules({}, prompts);
    VirusScanDialog dialog(rules, folders, "/docs/a.txt");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Scan For Viruses:  /docs/a.txt");
    for (const char* field : {"scanner", "parameters"}) EXPECT_TRUE(test::readable(*dialog.findChild<QLineEdit*>(field))) << field;
    auto* scan = dialog.findChild<BitmapButton*>("scan");
    ASSERT_NE(scan, nullptr);
    EXPECT_FALSE(scan->isEnabled());
    // The queued answer is what the prompt opened by Change returns as the chosen scanner.
    prompts.queue(std::optional<std::string>("/usr/bin/clamscan"));
    QTest::mouseClick(dialog.findChild<BitmapButton*>("change"), Qt::LeftButton);
    EXPECT_TRUE(scan->isEnabled());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("scanner")->text(), "/usr/bin/clamscan");

    auto* parameters = dialog.findChild<QLineEdit*>("parameters");
    parameters->setFocus();
    // 101 characters is one over the limit of 100. Cancel checks the length and keeps the window
    // open with the message.
    QTest::keyClicks(parameters, QString(101, 'p'));
    QTest::mouseClick(dialog.findChild<BitmapButton*>("cancel"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.shown().back().text, "Virus Scanner parameters are too long. Max size is 100 characters.    ");
    // One backspace leaves exactly 100 characters, which Scan accepts and stores in the rules.
    QTest::keyClick(parameters, Qt::Key_Backspace);
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rules.choice().parameters, std::string(100, 'p'));
}

}  // namespace
}  // namespace arkelon
