// The preview window, the Print Options dialog and the Scan To Vault dialog, offscreen.
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "app/capture_command.h"
#include "app/print_options.h"
#include "core/ops/item_write.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"
#include "gui/bitmap_button.h"
#include "gui/preview_window.h"
#include "gui/print_options_dialog.h"
#include "gui/qt_look.h"
#include "gui/scan_to_vault_dialog.h"
#include "platform/linux/isolated_scanner.h"
#include "support/capture_world.h"
#include "support/opened_vault.h"
#include "support/qt_app.h"
#include "support/scripted_progress.h"
#include "support/sane_test_backend.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

class PictureWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureQApplication(); }
    // Writes a solid dark green picture of the given size into the temp folder, in the format Qt
    // picks from the name's extension, and returns its path.
    std::string picture(const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(qText(dir.file(name)));
        return dir.file(name);
    }
    test::TempDir dir;
    test::ScriptedPrompts prompts;
};

TEST_F(PictureWindowsTest, ThePreviewCoversTheScreenWithThePictureCentred) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    struct Case {
        std::string path;
        QSize shown;
    };
    // The missing file shows at 0 x 0, so no position is checked for it.
    const Case cases[] = {
        {picture("small.png", 300, 200), {300, 200}},
        // Read through the image formats plugin.
        {picture("scan.tif", 120, 80), {120, 80}},
        {dir.file("missing.png"), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PreviewWindow window(c.path);
        EXPECT_EQ(window.geometry(), QGuiApplication::primaryScreen()->geometry());
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(window.shown().size(), c.shown);
        if (!c.shown.isEmpty()) {
            // The picture is centred using integer halves. For example, 300 x 200 on a 1920 x 1080
            // screen lands at (810, 440).
            EXPECT_EQ(window.shownAt(), QPoint((screen.width() - c.shown.width()) / 2,
                                               (screen.height() - c.shown.height()) / 2));
        }
    }
    // Wider than the screen: shrunk until its width fits, proportions kept, centred in height.
    const PreviewWindow panorama(picture("panorama.png", screen.width() * 4, screen.height() / 2));
    // The panorama is four screens wide and half a screen tall. Scaled by a quarter so its width
    // fits, it becomes about screen.height() / 8 tall, with one pixel allowed for rounding.
    EXPECT_GE(panorama.shown().width(), screen.width() - 1);
    EXPECT_LE(panorama.shown().width(), screen.width());
    EXPECT_NEAR(panorama.shown().height(), screen.height() / 8, 1);
    EXPECT_EQ(panorama.shownAt().y(), (screen.height() - panorama.shown().height()) / 2);

    // Any key or a left or right click closes it.
    for (int way = 0; way < 3; ++way) {
        // Each way of closing gets a fresh window, so every check sees its own result.
        PreviewWindow window(cases[0].path);
        window.show();
        if (way == 0) QTest::keyClick(&window, Qt::Key_A);
        if (way == 1) QTest::mouseClick(&window, Qt::LeftButton);
        if (way == 2) QTest::mouseClick(&window, Qt::RightButton);
        EXPECT_EQ(window.result(), QDialog::Accepted) << way;
    }
}

TEST_F(PictureWindowsTest, PrintOptionsShowTheRulesAndRefuseBadMargins) {
    const QImage image(800, 400, QImage::Format_RGB32);
    // The 800 x 400 picture keeps its 2:1 shape in the 384 x 192 preview rectangle.
    PrintOptions options("wide.png", {7.85f, 3.92f}, {1200, 1200, 0.14f, 0.14f, 7.99f, 11.42f});
    PrintOptionsDialog dialog(options, image, prompts);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Print - wide.png - Portrait");
    // From the indices used here, entry i of the resize list reads 200 - i/10 percent: 500 is
    // 150.0% and 1000 is 100.0%.
    EXPECT_EQ(dialog.resizeList()->count(), 2000);
    EXPECT_EQ(dialog.resizeList()->currentText(), "100.0%");
    EXPECT_FALSE(dialog.alignmentList()->isEnabled());
    EXPECT_EQ(dialog.previewRect(), QRect(373, (dialog.height() - 192 - 4) / 2, 384, 192));

    // Above 100% the margin boxes are disabled and the alignment list opens with its seven
    // choices. The width shown is the picture's 7.85 times 1.5, which is 11.775, displayed as
    // "11.77".
    dialog.resizeList()->setCurrentIndex(500);  // 150.0%
    EXPECT_FALSE(dialog.leftMargin()->isEnabled());
    EXPECT_TRUE(dialog.alignmentList()->isEnabled());
    EXPECT_EQ(dialog.alignmentList()->count(), 7);
    EXPECT_EQ(dialog.alignmentList()->itemText(6), "center");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("pictureWidth")->text(), "11.77");

    dialog.resizeList()->setCurrentIndex(1000);
    // A negative margin is refused with a message and the dialog is not accepted. After valid
    // margins are entered, print() accepts the dialog, and margins() returns them as doubles.
    dialog.leftMargin()->setText("-1");
    dialog.print();
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Add to Left Margin value can not be less than 0.    "}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.leftMargin()->setText("0.1");
    dialog.topMargin()->setText("2");
    dialog.print();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.margins().left, 0.1);
    EXPECT_DOUBLE_EQ(dialog.margins().top, 2.0);
}

// SANE's test scanner through a private configuration folder; SANE reads the folder's name once
// per process, so the process keeps one and each test rewrites its files. No backend: no scanner.
void useSaneTestScanner(const std::string& options, const std::string& backends = "test\n") {
    test::configureSaneTestScanner(options, backends, 1);
}

TEST_F(PictureWindowsTest, AScannedPageIsStoredAndComesBackAsTheSamePicture) {
    // With no extra options, the test backend scans normally.
    useSaneTestScanner("");
    test::OpenedVault vault;
    ProgramFolders folders{vault.dir.file("Arkelon")};
    ensureFolder(folders.temp());
    test::CaptureWorld world(vault, prompts, folders);
    // The scripted answers are used in the order they are queued: first the question about a
    // preview inside the dialog, then the two texts.
    prompts.queue(Answer::No);  // no preview inside the dialog
    prompts.queueText("Page one");
    prompts.queueText("Scanned letter");
    // The callback runs the real dialog and returns the scanned file's path, or nothing.
    scanIntoVault(world.context, world.outcome, [&]() -> std::optional<std::string> {
        IsolatedScanner scanner(ARKELON_CLI_PATH);
        ScanToVaultDialog dialog({scanner, prompts, world.viewer, {}}, folders.temp());
        EXPECT_EQ(dialog.windowTitle(), "Scan To Vault");
        EXPECT_EQ(dialog.sourceList()->currentText(), "Twain Source: Noname frontend-tester");
        dialog.scan();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.scanned();
    });

    // The stored item is named after the temp folder path, the typed name and ".jpg", and the
    // query checks that the item is flagged as scanned.
    const std::string name = folders.temp() + "Page one.jpg";
    EXPECT_EQ(vault.text("select scanned from vault where name='" + name + "'"), "yes");
    test::ScriptedProgress quiet;
    // Writing the item back out and loading it shows that the stored bytes still form a readable
    // picture of the scanned size.
    ASSERT_TRUE(writeItemToFile(vault.db(), {name, 1}, dir.file("back.jpg"), quiet));
    const QImage back(qText(dir.file("back.jpg")));
    EXPECT_EQ(back.size(), QSize(157, 196));
}

TEST_F(PictureWindowsTest, AJammedScanShowsTheDevicesWordsAndStays) {
    // Here the backend reports a paper jam while reading.
    useSaneTestScanner("read-status-code \"SANE_STATUS_JAMMED\"\n");
    test::NoViewer viewer;
    IsolatedScanner scanner(ARKELON_CLI_PATH);
    ScanToVaultDialog dialog({scanner, prompts, viewer, {}}, dir.path());
    dialog.show();
    dialog.scan();
    // The device's status text reaches the user as one message. The dialog stays open with nothing
    // scanned, the Scan button is enabled again, and no override cursor is left behind.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Document feeder jammed.     "}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.scanned());
    EXPECT_TRUE(dialog.scanButton()->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PictureWindowsTest, WithoutAScannerTheDialogSaysSo) {
    // An empty backend list leaves SANE with no scanner at all.
    useSaneTestScanner("", "");
    test::NoViewer viewer;
    IsolatedScanner scanner(ARKELON_CLI_PATH);
    ScanToVaultDialog dialog({scanner, prompts, viewer, {}}, dir.path());
    // Without a scanner, the title says so and both the Scan button and the source list are
    // disabled.
    EXPECT_EQ(dialog.windowTitle(), "Scan To Vault - Scanner not found");
    EXPECT_FALSE(dialog.scanButton()->isEnabled());
    EXPECT_FALSE(dialog.sourceList()->isEnabled());
}

}  // namespace
}  // namespace arkelon
