// The Share Options window offscreen: its radios as the user sees them, Save only once a form
// is chosen, and what each way of closing it answers.
#include "gui/share_options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "gui/bitmap_button.h"
#include "support/qt_app.h"
#include "support/readable.h"

namespace arkelon {
namespace {

class ShareOptionsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }

    // On the radio's own mark, where a user clicks it.
    static void clickRadio(ShareOptionsDialog& dialog, ShareForm form) {
        QRadioButton* radio = dialog.radio(form);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    // Runs the window as the e-mail action does, acting on it once it is up; a window the act
    // left open is closed so that a failure cannot hang the run.
    static std::optional<ShareForm> run(const std::function<void(ShareOptionsDialog&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<ShareOptionsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "still open";
                dialog->reject();
            }
        });
        return chooseShareForm(kEmailOptionsCaption, nullptr);
    }
};

TEST_F(ShareOptionsDialogTest, OpensWithNothingChosenAndShowsItsTexts) {
    ShareOptions options(kEmailOptionsCaption);
    ShareOptionsDialog dialog(options);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Email Options");
    const std::tuple<ShareForm, const char*, const char*> expected[] = {
        {ShareForm::OriginalFile, "Share As &Original File", "share as original file type"},
        {ShareForm::Vault, "Share As &Vault", "put it in a vault and share vault"},
        {ShareForm::ZipArchive, "Share As &Zip Archive", "put it in a zip archive and share zip archive"}};
    for (const auto& [form, text, tip] : expected) {
        QRadioButton* radio = dialog.radio(form);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->text(), text);
        EXPECT_EQ(radio->toolTip(), tip);
        EXPECT_TRUE(test::readable(*radio));
        EXPECT_FALSE(radio->isChecked());
        EXPECT_EQ(radio->font().pixelSize(), 16);
    }
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    EXPECT_EQ(dialog.saveButton()->toolTip(), "share vault item");
    EXPECT_EQ(dialog.saveButton()->size(), QSize(70, 21));
    EXPECT_EQ(dialog.cancelButton()->toolTip(), "cancel");
    // A click on the disabled Save leaves the window open with nothing chosen.
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ShareOptionsDialogTest, AnswersTheChosenFormOnSaveAndNothingOtherwise) {
    for (ShareForm form : {ShareForm::OriginalFile, ShareForm::Vault, ShareForm::ZipArchive}) {
        const auto chosen = run([form](ShareOptionsDialog& dialog) {
            clickRadio(dialog, ShareForm::Vault);
            clickRadio(dialog, form);
            EXPECT_TRUE(dialog.saveButton()->isEnabled());
            QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        });
        EXPECT_EQ(chosen, form);
    }
    EXPECT_EQ(run([](ShareOptionsDialog& dialog) {
                  clickRadio(dialog, ShareForm::ZipArchive);
                  QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
              }),
              std::nullopt);
    EXPECT_EQ(run([](ShareOptionsDialog& dialog) {
                  clickRadio(dialog, ShareForm::OriginalFile);
                  QTest::keyClick(&dialog, Qt::Key_Escape);
              }),
              std::nullopt);
}

}  // namespace
}  // namespace arkelon
