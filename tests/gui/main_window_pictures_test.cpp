// F2 and View on the real main window: the stored row, its selection, and the preview of the
// item's picture written back to Temp.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include "core/ops/store_file.h"
#include "core/store/open_vault.h"
#include "gui/preview_window.h"
#include "main_window_fixture.h"

namespace arkelon::test {
namespace {

using MainWindowPicturesTest = MainWindowTest;

TEST_F(MainWindowPicturesTest, F2StoresTheClipboardPictureAndSelectsItsRow) {
    // The vault starts with two rows, so the stored picture becomes the third row, at index 2. The
    // replies are queued in the order F2 asks for them. The first queued text becomes the short
    // name with ".bmp" added, and the second becomes the description.
    auto window = open(vaultOfItems(2));
    window->show();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(picture);
    prompts.queue(Answer::Yes);  // add it
    prompts.queue(Answer::No);   // no preview
    prompts.queueText("desk");
    prompts.queueText("My desk");
    QTest::keyClick(window.get(), Qt::Key_F2);

    ASSERT_EQ(rows(*window), 3);
    EXPECT_EQ(cell(*window, 2, 0), "desk.bmp");
    EXPECT_EQ(cell(*window, 2, 1), "My desk");
    EXPECT_EQ(window->countField()->text(), "Total: 3");
    EXPECT_TRUE(window->listView()->selectionModel()->isRowSelected(2, {}));
    // A picture is selected: it can be viewed and printed.
    EXPECT_TRUE(window->button(kViewButton)->isEnabled());
    EXPECT_TRUE(window->button(kPrintButton)->isEnabled());
    // The scanned column is read straight from the database file, so this check does not depend on
    // what the list shows.
    EXPECT_EQ(queryText(dir.file("v.ddb"), "select scanned from vault where shortname='desk.bmp'"), "yes");
}

TEST_F(MainWindowPicturesTest, ViewShowsTheItemsPictureFullScreen) {
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("photo.png"))));
    const std::string vault = dir.file("v.ddb");
    writeEmptyVault(vault);
    {
        OpenVault stored;
        stored.connection.open(vault);
        const std::vector<std::string> filters;
        ASSERT_EQ(storeFile(stored.connection.get(), dir.file("photo.png"), {"holiday", "none", filters}).status,
                  StoreStatus::Stored);
    }
    auto window = open(vault);
    window->show();
    ASSERT_EQ(rows(*window), 1);
    clickRow(*window, 0);

    QSize shown;
    // The View click below does not return while the preview is modal, so the check runs from a
    // zero-delay timer inside that modal loop. If no PreviewWindow is active, the size stays empty
    // and the comparison after the click fails.
    QTimer::singleShot(0, [&] {
        auto* preview = dynamic_cast<PreviewWindow*>(QApplication::activeModalWidget());
        if (!preview) return;
        shown = preview->shown().size();
        QTest::keyClick(preview, Qt::Key_Space);
    });
    window->button(kViewButton)->click();
    EXPECT_EQ(shown, QSize(120, 90));
    // Viewing writes the stored item out to Temp under its original name, byte for byte equal to
    // the source picture.
    EXPECT_EQ(dir.read("Temp/photo.png"), dir.read("photo.png"));
}

}  // namespace
}  // namespace arkelon::test
