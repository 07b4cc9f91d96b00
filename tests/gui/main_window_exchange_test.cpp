// F8 on the real main window: the Export Options window, the report in Share, the question.
#include <QApplication>
#include <QRadioButton>

#include <sqlite3.h>

#include "main_window_fixture.h"

namespace arkelon {
namespace {

using test::MainWindowTest;

// The update gives item00 size 200 (300 - 100), item01 size 350 (300 + 50) and item02 size 300.
// Sorting by size therefore cannot list item00 and then item01, which the later assertion checks.
TEST_F(MainWindowTest, F8WritesTheVaultDetailsInTheListOrderAndOffersThem) {
    const std::string vault = vaultOfItems(3);
    sqlite3* db = nullptr;
    sqlite3_open(vault.c_str(), &db);
    sqlite3_exec(db, "update vault set regsize = 300 - 100 * (name = '/docs/item00.txt') + 50 * (name = '/docs/item01.txt')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto window = open(vault);
    window->show();
    // Sorted by size, not by name.
    prompts.queue(Answer::Yes);
    window->listView()->header()->sectionClicked(3);
    ASSERT_EQ(rows(*window), 3);
    ASSERT_NE(cell(*window, 0, 0).toStdString() + cell(*window, 1, 0).toStdString(), "item00.txtitem01.txt");
    bool answered = false;
    // F8 blocks in the modal Export Options window. This zero-delay timer runs inside that
    // window's event loop, picks XML and saves; the flag proves it ran.
    QTimer::singleShot(0, [&] {
        QWidget* options = QApplication::activeModalWidget();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->windowTitle(), "Export Options");
        options->findChild<QRadioButton*>("xml")->click();
        options->findChild<BitmapButton*>("save")->click();
        answered = true;
    });
    QTest::keyClick(window.get(), Qt::Key_F8);
    ASSERT_TRUE(answered);
    const std::string report = folders.share() + "v.ddb.xml";
    EXPECT_EQ(prompts.texts().back(), "Vault details were exported successfully.     \nLocation: " + report +
                                          "     \nDo you want to open it now?     ");
    std::string names;
    for (int row = 0; row < rows(*window); ++row) names += "<NAME>" + cell(*window, row, 0).toStdString() + "</NAME>";
    std::string written = dir.read("Share/v.ddb.xml");
    std::string found;
    // Collects every <NAME>...</NAME> element in file order; the 7 is the length of "</NAME>".
    for (size_t at = 0; (at = written.find("<NAME>", at)) != std::string::npos; at = written.find("</NAME>", at))
        found += written.substr(at, written.find("</NAME>", at) + 7 - at);
    EXPECT_EQ(found, names);
    window->hide();
}

}  // namespace
}  // namespace arkelon
