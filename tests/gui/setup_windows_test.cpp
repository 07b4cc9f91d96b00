// The setup programs' windows offscreen: their texts, their boxes and the sequences they run.
#include "gui/setup_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <chrono>
#include <vector>

#include "app/installer_rules.h"
#include "gui/bitmap_button.h"
#include "support/named_part.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

using test::part;

// Each test ensures a QApplication exists and hands dialogs a Pause that records instead of
// sleeping.
class SetupWindows : public ::testing::Test {
protected:
    void SetUp() override { test::ensureQApplication(); }
    test::TempDir dir;
    test::ScriptedPrompts prompts;
    // The sequences' steps, recorded instead of waited.
    std::vector<std::chrono::milliseconds> pauses;
    // Sequences then finish at once, and their timing is checked by comparing `pauses` with
    // `tenSeconds`.
    Pause recordPause() {
        return [this](std::chrono::milliseconds length) { pauses.push_back(length); };
    }
    // A hundred steps of 100 ms: ten seconds.
    const std::vector<std::chrono::milliseconds> tenSeconds{100, std::chrono::milliseconds(100)};
};

TEST_F(SetupWindows, ProfileOffersHomeOnly) {
    ProfileDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Arkelon Installer");
    // Only the Home profile is offered, so the dialog's profile index starts at 0.
    auto* profiles = part<QComboBox>(dialog, "profiles");
    ASSERT_EQ(profiles->count(), 1);
    EXPECT_EQ(profiles->itemText(0), "    Home - Install on my Home Computer");
    EXPECT_EQ(dialog.profile(), 0);
    EXPECT_EQ(part<BitmapButton>(dialog, "save")->toolTip(), "Continue");
    EXPECT_EQ(part<BitmapButton>(dialog, "exit")->toolTip(), "Cancel");
    EXPECT_EQ(part<BitmapButton>(dialog, "save")->size(), QSize(24, 24));
}

TEST_F(SetupWindows, OptionsToggleTheFlagsChangeRefusesAndInstallRunsItsSequence) {
    // `dir` serves as the stage and dir/home as the home; "Linux" is the platform shown in the
    // "platform" line.
    InstallerRules rules(dir.path(), dir.file("home"), "Linux");
    InstallOptionsDialog dialog(rules, prompts, recordPause());
    EXPECT_EQ(dialog.windowTitle(), "Installation Options - Arkelon Installer");
    EXPECT_EQ(part<QLineEdit>(dialog, "platform")->text(), "Optimized for Linux configuration on your PC. ");
    EXPECT_EQ(part<QLineEdit>(dialog, "status")->text(), "Status: Ready...");
    // Both icon options start disabled.
    EXPECT_FALSE(part<QCheckBox>(dialog, "uninstallIcons")->isEnabled());
    EXPECT_FALSE(part<QCheckBox>(dialog, "groupIcons")->isEnabled());
    EXPECT_EQ(part<BitmapButton>(dialog, "install")->size(), QSize(230, 26));

    // A click writes straight through to the rules: both flags start set, and one click clears
    // them.
    part<QCheckBox>(dialog, "desktop")->click();
    part<QCheckBox>(dialog, "launch")->click();
    EXPECT_FALSE(rules.desktop());
    EXPECT_FALSE(rules.launch());

    // Choosing "/" is refused: the location keeps the default folder and an error prompt follows.
    // That makes three prompts in all: picker, error, picker.
    prompts.queue(std::optional<std::string>("/"));
    QTest::mouseClick(part<BitmapButton>(dialog, "change"), Qt::LeftButton);
    EXPECT_EQ(part<QLineEdit>(dialog, "location")->text().toStdString(), "Install Location: " + rules.installFolder());
    // A writable choice is accepted and shown with a trailing slash, as installFolder returns it.
    prompts.queue(std::optional<std::string>(dir.file("chosen")));
    QTest::mouseClick(part<BitmapButton>(dialog, "change"), Qt::LeftButton);
    EXPECT_EQ(part<QLineEdit>(dialog, "location")->text().toStdString(),
              "Install Location: " + dir.file("chosen") + "/");
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[0].title, "Select Installation Folder...");
    EXPECT_EQ(prompts.shown()[1].icon, Icon::Error);

    // Install runs its whole sequence inside the click: 100 pauses of 100 ms, progress at 100, the
    // dialog accepted. It only animates, so no folder is created.
    QTest::mouseClick(part<BitmapButton>(dialog, "install"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(part<QProgressBar>(dialog, "progress")->value(), 100);
    EXPECT_EQ(pauses, tenSeconds);
    EXPECT_EQ(part<QLineEdit>(dialog, "status")->text(), "Status: Finalizing Install...");
    EXPECT_FALSE(std::filesystem::exists(dir.file("chosen"))) << "the sequence touches no file";
}

TEST_F(SetupWindows, UninstallerStopsWhenArkelonRunsAndElseRunsTheSequenceOnce) {
    // `free` decides whether the uninstall may start. Each step number is collected, and
    // `finished` counts completed sequences.
    bool free = false;
    std::vector<int> steps;
    int finished = 0;
    UninstallerDialog dialog([&] { return free; }, [&](int step) { steps.push_back(step); }, [&] { ++finished; },
                             recordPause());
    EXPECT_EQ(dialog.windowTitle(), "Arkelon Uninstaller");
    EXPECT_EQ(part<QLineEdit>(dialog, "question")->text(), "Do you want to uninstall Arkelon?");
    EXPECT_EQ(part<BitmapButton>(dialog, "yes")->toolTip(), "Yes");
    EXPECT_EQ(part<BitmapButton>(dialog, "no")->toolTip(), "No");
    // While Arkelon holds on (free false), Yes runs no step and no pause and leaves the status
    // unchanged.
    QTest::mouseClick(part<BitmapButton>(dialog, "yes"), Qt::LeftButton);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(part<QLineEdit>(dialog, "status")->text(), "Status: Ready...");

    free = true;
    QTest::mouseClick(part<BitmapButton>(dialog, "yes"), Qt::LeftButton);
    // One step per pause: 100 steps for the 100 pauses, and the finish callback runs once.
    EXPECT_EQ(steps.size(), 100u);
    EXPECT_EQ(pauses, tenSeconds);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(part<QLineEdit>(dialog, "question")->text(), "Uninstalling... Please Wait...");
    EXPECT_EQ(part<QLineEdit>(dialog, "status")->text(), "Status: Finalizing Uninstall...");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SetupWindows, CleanupShowsItsTextWhole) {
    const std::string text = "Arkelon has been removed from this computer.\nYour vaults were kept in " + dir.path();
    CleanupDialog dialog(text);
    dialog.show();
    auto* shown = part<QLabel>(dialog, "text");
    EXPECT_EQ(shown->text().toStdString(), text);
    // After show, the label must be at least as wide as its size hint, so no line of the text is
    // cut.
    EXPECT_GE(shown->width(), shown->sizeHint().width());
    EXPECT_EQ(part<BitmapButton>(dialog, "exit")->toolTip(), "Close");
}

}  // namespace
}  // namespace arkelon
