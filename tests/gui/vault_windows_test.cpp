/*
 * Builds the Vault Details dialog and the About box and checks what each shows. The details dialog
 * takes its four lines already formatted and shows them in read-only boxes of at most 150
 * characters, with the last two in white text. The About box uses the caption it is given as its
 * whole window title.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "gui/about_box.h"
#include "gui/bitmap_button.h"
#include "gui/vault_details_dialog.h"
#include "support/qt_app.h"

namespace arkelon {
namespace {

TEST(VaultDetailsDialog, ShowsTheFourLinesReadOnly) {
    test::ensureQApplication();
    const std::array<std::string, 4> lines{"Total vault items: 1 file.", "Combined vault items' size on disk: 4KB.",
                                           "Combined vault items' size in your vault: 1KB.",
                                           "Vault's packed ratio: 63.38%."};
    VaultDetailsDialog dialog(lines);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Vault Details");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.line(i)->text().toStdString(), lines[static_cast<size_t>(i)]);
        EXPECT_TRUE(dialog.line(i)->isReadOnly());
        EXPECT_EQ(dialog.line(i)->maxLength(), 150);
        EXPECT_EQ(dialog.line(i)->font().pixelSize(), 16);
    }
    EXPECT_EQ(dialog.line(2)->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(dialog.line(3)->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_NE(dialog.line(0)->palette().color(QPalette::Text), QColor(Qt::white));
    // Verify closes it asking for the check; closing it otherwise asks for nothing.
    dialog.verifyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(AboutBox, TakesTheCaptionAndShowsTwoLines) {
    test::ensureQApplication();
    AboutBox box("Arkelon 2008 X4.1    Vault: work.ddb");
    box.show();
    EXPECT_EQ(box.windowTitle(), "Arkelon 2008 X4.1    Vault: work.ddb");
    // The two lines are only required to be non-empty; their wording is not fixed here.
    EXPECT_FALSE(box.editionLine()->text().isEmpty());
    EXPECT_FALSE(box.secondLine()->text().isEmpty());
    EXPECT_TRUE(box.secondLine()->font().bold());
    EXPECT_EQ(box.secondLine()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

}  // namespace
}  // namespace arkelon
