/*
 * Drives the advanced options dialog through its widgets and checks what it shows and what it
 * hands back. Each test builds an AdvancedOptions from the fixture's shared collaborators plus its
 * own input, and opens an AdvancedOptionsDialog on that object. It then clicks radio buttons, the
 * talk box, the slider and the bitmap buttons, finding each by object name. Afterwards it reads
 * the choice, boost and accepted flag back from the AdvancedOptions object, which outlives the
 * dialog. Clipboard contents and a talk.ini in the temp folder are set up beforehand where a test
 * depends on them.
 */
#include "gui/advanced_options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <utility>

#include "core/ports/sound_settings.h"
#include "core/settings/program_folders.h"
#include "gui/bitmap_button.h"
#include "support/named_part.h"
#include "support/qt_app.h"
#include "support/readable.h"
#include "support/recording_speech.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

using test::part;

// Sound settings whose open does nothing, so the dialog can be given one without any side effect.
class NoSoundSettings final : public SoundSettings {
public:
    void open() override {}
};

class AdvancedOptionsDialogTest : public ::testing::Test {
protected:
    // A QApplication must exist before any widget is built; creating it once per suite lets every
    // test share it.
    static void SetUpTestSuite() { test::ensureQApplication(); }

    // Bundles the fixture's folders, prompts, speech, sound stub and clipboard check with the
    // test's input. Tests keep the returned object alive past the dialog's scope and read its
    // result afterwards.
    AdvancedOptions make(AdvancedOptionsInput input) {
        return AdvancedOptions({folders, prompts, speech, sound, clipboardHoldsImage}, std::move(input));
    }
    // Radio buttons are named "choice" followed by the enum's integer value, so a choice whose
    // value is 3 is found under "choice3".
    static QRadioButton* radio(const QDialog& dialog, AdvancedChoice choice) {
        return part<QRadioButton>(dialog, QString("choice%1").arg(static_cast<int>(choice)));
    }
    // Collects the label of every checked radio button in findChildren order. An empty list means
    // nothing is ticked.
    static std::vector<std::string> checkedChoices(const QDialog& dialog) {
        std::vector<std::string> checked;
        for (const auto* button : dialog.findChildren<QRadioButton*>())
            if (button->isChecked()) checked.push_back(button->text().toStdString());
        return checked;
    }

    test::TempDir dir;
    // Program folders are rooted under the temp directory, so nothing the dialog writes leaves the
    // test's folder.
    ProgramFolders folders{dir.file("Arkelon")};
    test::ScriptedPrompts prompts;
    test::RecordingSpeech speech;
    NoSoundSettings sound;
};

TEST_F(AdvancedOptionsDialogTest, ShowsTheChoicesWithEncryptionOffWhileAKeyIsHeld) {
    // Written before the dialog opens, so the talk box must start checked.
    dir.write("talk.ini", "Talk:yes");
    // The input gives the vault path, the starting boost (4, which the slider must show) and a
    // flag; with the flag true, the encryption choice is disabled.
    auto options = make({dir.file("v.ddbs"), 4, true});
    AdvancedOptionsDialog dialog(options);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Advanced Options - Shortcuts");

    std::vector<std::string> labels;
    // The labels come in findChildren order. In Qt the "&" before the digit makes that digit the
    // keyboard mnemonic.
    for (const auto* button : dialog.findChildren<QRadioButton*>()) labels.push_back(button->text().toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"F&2 - Screen Capture Into Vault", "F&3 - Scan Directly Into Vault",
                                                "F&4 - Compression Filters", "F&5 - Turn Encryption On/Off",
                                                "F&6 - Schedule Synchronize", "F&7 - Add Folder To Vault",
                                                "F&8 - Export Vault Details", "F&9 - Change Logs Settings",
                                                "F&11 - Import Vault, Zip, Rar"}));
    EXPECT_EQ(radio(dialog, AdvancedChoice::Import)->toolTip(),
              "import items from another vault, rar or zip archive directly into vault");
    EXPECT_FALSE(radio(dialog, AdvancedChoice::Encryption)->isEnabled());
    EXPECT_TRUE(radio(dialog, AdvancedChoice::Scan)->isEnabled());
    // No choice is ticked on opening, which is also why save starts disabled below.
    EXPECT_TRUE(checkedChoices(dialog).empty());

    auto* talk = part<QCheckBox>(dialog, "talk");
    EXPECT_EQ(talk->text(), "&Talk to me in plain English");
    EXPECT_TRUE(talk->isChecked());
    auto* slider = part<QSlider>(dialog, "boost");
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(slider->value(), 4);

    auto* save = part<BitmapButton>(dialog, "save");
    auto* cancel = part<BitmapButton>(dialog, "cancel");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());
    const int height = dialog.height();
    // Save sits 11 px from the left and 39 px above the bottom edge at 70x21. Cancel's x of width
    // minus 81 leaves the same 11 px on the right, since 81 - 70 = 11.
    EXPECT_EQ(save->geometry(), QRect(11, height - 39, 70, 21));
    EXPECT_EQ(cancel->geometry(), QRect(dialog.width() - 81, height - 39, 70, 21));
}

TEST_F(AdvancedOptionsDialogTest, EveryChoiceCanBeTicked) {
    auto options = make({dir.file("v.ddb"), 1, false});
    AdvancedOptionsDialog dialog(options);
    dialog.show();
    // Screen capture is offered only while the clipboard holds a picture.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    const std::pair<AdvancedChoice, const char*> tooltips[] = {
        {AdvancedChoice::ScreenCapture, "add current screen capture into vault"},
        {AdvancedChoice::Scan, "scan from your scanner directly into vault"},
        {AdvancedChoice::CompressionFilters, "adjust your compression filters"},
        {AdvancedChoice::Encryption, "turn vault encryption on"},
        {AdvancedChoice::ScheduleSync, "schedule daily automatic synchronization"},
        {AdvancedChoice::AddFolder, "add folders and subfolders in one load"},
        {AdvancedChoice::ExportDetails, "view vault items details"},
        {AdvancedChoice::ChangeLogs, "enable change logs to track vault changes"},
        {AdvancedChoice::Import, "import items from another vault, rar or zip archive directly into vault"},
    };
    // Each radio is clicked in turn. Because they are exclusive, only the last one clicked,
    // Import, stays ticked, and the stored choice follows it.
    for (const auto& [id, tooltip] : tooltips) {
        SCOPED_TRACE(tooltip);
        QRadioButton* choice = radio(dialog, id);
        EXPECT_TRUE(choice->isEnabled());
        EXPECT_EQ(choice->toolTip().toStdString(), tooltip);
        QTest::mouseClick(choice, Qt::LeftButton);
        EXPECT_TRUE(choice->isChecked());
        EXPECT_TRUE(test::readable(*choice));
    }
    EXPECT_TRUE(test::readable(*part<QCheckBox>(dialog, "talk")));
    EXPECT_EQ(options.choice(), AdvancedChoice::Import);
}

TEST_F(AdvancedOptionsDialogTest, ScreenCaptureNeedsAPictureOnTheClipboard) {
    auto options = make({"", 1, false});
    AdvancedOptionsDialog dialog(options);
    dialog.show();
    auto* capture = radio(dialog, AdvancedChoice::ScreenCapture);
    auto* save = part<BitmapButton>(dialog, "save");

    QGuiApplication::clipboard()->clear();
    // Scan is ticked first so the refused capture click can be seen to leave nothing ticked at
    // all, Scan included.
    radio(dialog, AdvancedChoice::Scan)->click();
    capture->click();
    // The prompt text is compared exactly, trailing spaces and all.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Your Clipboard is empty.      "});
    EXPECT_TRUE(checkedChoices(dialog).empty());
    EXPECT_FALSE(save->isEnabled());

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    capture->click();
    EXPECT_EQ(checkedChoices(dialog), std::vector<std::string>{"F&2 - Screen Capture Into Vault"});
    ASSERT_TRUE(save->isEnabled());
    // Save is clicked only after a real choice, so the result must be Accepted and must carry that
    // choice.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(options.result());
    EXPECT_EQ(options.result()->choice, AdvancedChoice::ScreenCapture);
}

TEST_F(AdvancedOptionsDialogTest, CancelTakesTheSliderAndEscapeKeepsTheOldValue) {
    // Three ways out of the dialog are compared. The cancel button keeps the slider's new value,
    // while Escape and closing the window both keep the starting value.
    auto cancelled = make({"", 3, false});
    {
        AdvancedOptionsDialog dialog(cancelled);
        dialog.show();
        part<QSlider>(dialog, "boost")->setValue(7);
        QTest::mouseClick(part<BitmapButton>(dialog, "cancel"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
    ASSERT_TRUE(cancelled.result());
    EXPECT_EQ(cancelled.result()->boost, 7);

    auto escaped = make({"", 3, false});
    {
        AdvancedOptionsDialog dialog(escaped);
        dialog.show();
        part<QSlider>(dialog, "boost")->setValue(7);
        // Escape hides the dialog, yet a result is still stored, with the old boost and no choice.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    ASSERT_TRUE(escaped.result());
    EXPECT_EQ(escaped.result()->boost, 3);
    EXPECT_EQ(escaped.result()->choice, AdvancedChoice::None);

    auto closed = make({"", 3, false});
    {
        AdvancedOptionsDialog dialog(closed);
        dialog.show();
        // A choice is ticked before closing to show that closing does not count as accepting it.
        radio(dialog, AdvancedChoice::ChangeLogs)->click();
        part<QSlider>(dialog, "boost")->setValue(9);
        dialog.close();
    }
    ASSERT_TRUE(closed.result());
    EXPECT_FALSE(closed.result()->accepted);
    EXPECT_EQ(closed.result()->boost, 3);
}

TEST_F(AdvancedOptionsDialogTest, TheTalkBoxWritesTheSwitchAndEnablesSave) {
    auto options = make({"", 1, false});
    AdvancedOptionsDialog dialog(options);
    dialog.show();
    auto* talk = part<QCheckBox>(dialog, "talk");
    // With no talk.ini present the box starts unchecked; the click writes "Talk:yes" and shows two
    // prompts.
    QTest::mouseClick(talk, Qt::LeftButton);
    EXPECT_TRUE(talk->isChecked());
    EXPECT_EQ(dir.read("talk.ini"), "Talk:yes");
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(part<BitmapButton>(dialog, "save")->isEnabled());
    // A second click switches the file back to "Talk:no".
    QTest::mouseClick(talk, Qt::LeftButton);
    EXPECT_FALSE(talk->isChecked());
    EXPECT_EQ(dir.read("talk.ini"), "Talk:no");
}

}  // namespace
}  // namespace arkelon
