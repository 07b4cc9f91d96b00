/*
 * These tests exercise the advanced options dialog model. It is built from program folders,
 * scripted prompts, recorded speech, a sound-settings counter and a clipboard check, together with
 * an input of vault path, boost and a third flag that later tests use for a held key. The tests
 * call choose, moveSlider, releaseSlider, toggleTalk and then one of save, cancel or closeBox, and
 * they read back choice, saveEnabled and result. Speaking is governed by a talk.ini file in the
 * test's temporary directory, which the model both reads and writes.
 */
#include "app/advanced_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ports/sound_settings.h"
#include "core/settings/program_folders.h"
#include "support/recording_speech.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Counts open() calls so the tests can tell whether the volume settings were actually opened after
// the talk question.
class CountingSoundSettings final : public SoundSettings {
public:
    void open() override { ++opened; }
    int opened = 0;
};

class AdvancedOptionsTest : public ::testing::Test {
protected:
    // The clipboard check reads clipboardHasImage through this each time it is called. The value
    // in force when the model asks is therefore the one that counts.
    AdvancedOptions make(AdvancedOptionsInput input = {}) {
        return AdvancedOptions({folders, prompts, speech, sound, [this] { return clipboardHasImage; }},
                               std::move(input));
    }
    // Writes the talk setting in the same form that the model itself writes.
    void talkOn() const { dir.write("talk.ini", "Talk:yes"); }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    test::ScriptedPrompts prompts;
    test::RecordingSpeech speech;
    CountingSoundSettings sound;
    bool clipboardHasImage = true;
};

TEST_F(AdvancedOptionsTest, OpensWithNothingChosenAndTheSliderOnTheBoostValue) {
    // A boost from 1 to 10 becomes the slider position unchanged. Values outside that range, such
    // as 0, 11 or -2, put the slider at 1.
    const std::pair<int, int> boostToSlider[] = {{1, 1}, {4, 4}, {10, 10}, {0, 1}, {11, 1}, {-2, 1}};
    for (const auto& [boost, slider] : boostToSlider) {
        const auto options = make({"", boost, false});
        EXPECT_EQ(options.sliderPosition(), slider) << boost;
        EXPECT_EQ(options.choice(), AdvancedChoice::None);
        EXPECT_FALSE(options.saveEnabled());
        EXPECT_TRUE(options.encryptionAllowed());
        EXPECT_FALSE(options.result());
    }
    // With no talk.ini present, the model reports talk off and writes "Talk:no" to the file.
    EXPECT_FALSE(make().talk());
    EXPECT_EQ(dir.read("talk.ini"), "Talk:no");
    talkOn();
    EXPECT_TRUE(make().talk());
}

TEST_F(AdvancedOptionsTest, EachChoiceSpeaksItsTipAndEnablesSave) {
    const std::pair<AdvancedChoice, std::string> tips[] = {
        {AdvancedChoice::ScreenCapture, "This should be used to put any image from your Clipboard directly into your vault."},
        {AdvancedChoice::Scan, "This should be used to scan any image from your Scanner directly into your vault."},
        {AdvancedChoice::CompressionFilters, "This should be used to add file types you do not want to be compressed."},
        {AdvancedChoice::Encryption, "This should be used to change your vault security settings."},
        {AdvancedChoice::ScheduleSync,
         "This should be used to set date and time when your current vault should be synchronized."},
        {AdvancedChoice::AddFolder,
         "This should be used to add a folder with all its files to your vault excluding any subfolders."},
        {AdvancedChoice::ExportDetails, "This should be used to view details about all items in your vault."},
        {AdvancedChoice::ChangeLogs, "This should be used to view a chronological list of changes to your vault."},
        {AdvancedChoice::Import,
         "This should be used to add items from another vault or zip or rar archive into your current vault."},
    };
    talkOn();
    // Each choice gets a fresh model that is saved at once, and the saved result carries both the
    // choice and the boost of 2 from the input.
    for (const auto& [choice, tip] : tips) {
        auto options = make({dir.file("v.ddb"), 2, false});
        options.choose(choice);
        EXPECT_EQ(options.choice(), choice) << tip;
        EXPECT_TRUE(options.saveEnabled()) << tip;
        ASSERT_FALSE(speech.spoken.empty());
        EXPECT_EQ(speech.spoken.back(), tip);
        options.save();
        ASSERT_TRUE(options.result());
        EXPECT_TRUE(options.result()->accepted);
        EXPECT_EQ(options.result()->choice, choice);
        EXPECT_EQ(options.result()->boost, 2);
    }
    // Nine choices give nine tips, and nothing is shown in a prompt.
    EXPECT_EQ(speech.spoken.size(), 9u);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(static_cast<int>(AdvancedChoice::Import), 122);  // the F11 key code
}

TEST_F(AdvancedOptionsTest, WithTalkOffNothingIsSpoken) {
    auto options = make();
    // With talk.ini never written, neither the choices nor the slider release speak.
    for (const auto& entry : kAdvancedChoices) options.choose(entry.choice);
    options.moveSlider(5);
    options.releaseSlider();
    EXPECT_TRUE(speech.spoken.empty());
}

TEST_F(AdvancedOptionsTest, ScreenCaptureWithAnEmptyClipboardIsTakenBack) {
    talkOn();
    clipboardHasImage = false;
    auto options = make();
    // The earlier valid choice is lost too. A ScreenCapture refused for an empty clipboard leaves
    // the choice at None, not at CompressionFilters.
    options.choose(AdvancedChoice::CompressionFilters);
    options.choose(AdvancedChoice::ScreenCapture);
    EXPECT_EQ(options.choice(), AdvancedChoice::None);
    EXPECT_FALSE(options.saveEnabled());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    EXPECT_EQ(prompts.shown()[0].title, "Arkelon");
    EXPECT_EQ(prompts.shown()[0].text, "Your Clipboard is empty.      ");
    // The tip still comes first.
    EXPECT_EQ(speech.spoken.back(), "This should be used to put any image from your Clipboard directly into your vault.");
    options.save();
    // With nothing chosen, Save does nothing and no result is set.
    EXPECT_FALSE(options.result());
}

TEST_F(AdvancedOptionsTest, EncryptionIsRefusedWhenTheSecureTwinExists) {
    const std::string vault = dir.file("v.ddb");
    // The existence of v.ddbs next to v.ddb is enough to refuse encryption, whatever the two files
    // hold.
    dir.write("v.ddb", "plain");
    dir.write("v.ddbs", "secure");
    auto options = make({vault, 1, false});
    options.choose(AdvancedChoice::Encryption);
    EXPECT_EQ(options.choice(), AdvancedChoice::None);
    EXPECT_FALSE(options.saveEnabled());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Secure vault " + vault + "s already exists.      "});
}

TEST_F(AdvancedOptionsTest, EncryptionOfABigVaultIsKeptAfterTheEstimate) {
    const std::string vault = dir.file("big.ddb");
    dir.write("big.ddb", "");
    // The file is resized to 30·1048576 = 31457280 bytes. An information prompt is shown and the
    // Encryption choice is kept.
    std::filesystem::resize_file(vault, 30u * 1048576u);
    auto options = make({vault, 1, false});
    options.choose(AdvancedChoice::Encryption);
    EXPECT_EQ(options.choice(), AdvancedChoice::Encryption);
    EXPECT_TRUE(options.saveEnabled());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Information);
}

TEST_F(AdvancedOptionsTest, EncryptionCannotBeChosenWhileAKeyIsHeld) {
    talkOn();
    // With the third input field true, encryption is refused before its tip is spoken, even though
    // talk is on.
    auto options = make({dir.file("v.ddbs"), 1, true});
    EXPECT_FALSE(options.encryptionAllowed());
    options.choose(AdvancedChoice::Encryption);
    EXPECT_EQ(options.choice(), AdvancedChoice::None);
    EXPECT_FALSE(options.saveEnabled());
    EXPECT_TRUE(speech.spoken.empty());
}

TEST_F(AdvancedOptionsTest, TurningTalkOnOffersTheVolumeAndWritesTheFileAtOnce) {
    // The file is written with "Talk:yes" before either answer takes effect. The sound settings
    // open only when the volume question is answered Yes.
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        dir.write("talk.ini", "Talk:no");
        sound.opened = 0;
        speech.spoken.clear();
        const size_t before = prompts.shown().size();
        auto options = make();
        prompts.queue(answer);
        options.toggleTalk();
        EXPECT_TRUE(options.talk());
        EXPECT_TRUE(options.saveEnabled());
        EXPECT_EQ(dir.read("talk.ini"), "Talk:yes");
        EXPECT_EQ(sound.opened, answer == Answer::Yes ? 1 : 0);
        // Either answer is followed by the information prompt, so there are always two new
        // prompts.
        ASSERT_EQ(prompts.shown().size(), before + 2);
        const auto& question = prompts.shown()[before];
        const auto& information = prompts.shown()[before + 1];
        EXPECT_EQ(question.icon, Icon::Question);
        EXPECT_EQ(question.text, "Do you want to adjust your sound volume?     ");
        EXPECT_EQ(information.icon, Icon::Information);
        EXPECT_EQ(information.text,
                  "If you don't hear anything next time you click something, use Help, Troubleshooting.     \n"
                  "If you don't have Text To Speach, then disable this option.     ");
        // The very next tip is spoken.
        options.choose(AdvancedChoice::Scan);
        EXPECT_EQ(speech.spoken.size(), 1u);
    }
}

TEST_F(AdvancedOptionsTest, TurningTalkOffAsksNothingAndSilencesTheNextTip) {
    talkOn();
    auto options = make();
    // Switching talk off writes the file at once, asks nothing, and does not count as a choice.
    options.toggleTalk();
    EXPECT_FALSE(options.talk());
    EXPECT_TRUE(options.saveEnabled());
    EXPECT_EQ(dir.read("talk.ini"), "Talk:no");
    EXPECT_TRUE(prompts.shown().empty());
    options.choose(AdvancedChoice::Scan);
    EXPECT_TRUE(speech.spoken.empty());
    options.save();
    ASSERT_TRUE(options.result());
    EXPECT_EQ(options.result()->choice, AdvancedChoice::Scan);
}

TEST_F(AdvancedOptionsTest, EveryChoiceIsAvailableWithoutAKeyHeld) {
    auto options = make({"", 1, false});
    for (const AdvancedChoiceText& entry : kAdvancedChoices) EXPECT_TRUE(options.available(entry.choice));
}

TEST_F(AdvancedOptionsTest, ReleasingTheSliderSpeaksItsTipAndEnablesSave) {
    talkOn();
    auto options = make({"", 3, false});
    // Moving the slider alone leaves Save disabled. Only the release enables it and speaks the
    // tip.
    options.moveSlider(8);
    EXPECT_FALSE(options.saveEnabled());
    options.releaseSlider();
    EXPECT_TRUE(options.saveEnabled());
    EXPECT_EQ(speech.spoken, std::vector<std::string>{"This should be used to adjust how many threads to use for VedidUvazi."});
    options.save();
    ASSERT_TRUE(options.result());
    EXPECT_TRUE(options.result()->accepted);
    EXPECT_EQ(options.result()->choice, AdvancedChoice::None);
    EXPECT_EQ(options.result()->boost, 8);
}

// Cancel keeps the released slider value of 7 but drops the choice. The close box drops both and
// returns the input's boost of 3. Neither result is accepted.
TEST_F(AdvancedOptionsTest, CancelTakesTheSliderButTheCloseBoxKeepsTheOldValue) {
    auto cancelled = make({"", 3, false});
    cancelled.choose(AdvancedChoice::Import);
    cancelled.moveSlider(7);
    cancelled.releaseSlider();
    cancelled.cancel();
    ASSERT_TRUE(cancelled.result());
    EXPECT_FALSE(cancelled.result()->accepted);
    EXPECT_EQ(cancelled.result()->choice, AdvancedChoice::None);
    EXPECT_EQ(cancelled.result()->boost, 7);

    auto closed = make({"", 3, false});
    closed.choose(AdvancedChoice::Import);
    closed.moveSlider(7);
    closed.releaseSlider();
    closed.closeBox();
    ASSERT_TRUE(closed.result());
    EXPECT_FALSE(closed.result()->accepted);
    EXPECT_EQ(closed.result()->choice, AdvancedChoice::None);
    EXPECT_EQ(closed.result()->boost, 3);
}

// Once save, cancel or closeBox has set a result, later closing clicks and later choices change
// neither the result nor the current choice.
TEST_F(AdvancedOptionsTest, TheFirstClosingClickWins) {
    auto options = make({"", 3, false});
    options.save();  // nothing chosen yet: Save is disabled
    EXPECT_FALSE(options.result());
    options.choose(AdvancedChoice::AddFolder);
    options.save();
    options.cancel();
    options.closeBox();
    options.choose(AdvancedChoice::Scan);
    ASSERT_TRUE(options.result());
    EXPECT_TRUE(options.result()->accepted);
    EXPECT_EQ(options.result()->choice, AdvancedChoice::AddFolder);
    EXPECT_EQ(options.choice(), AdvancedChoice::AddFolder);
}

}  // namespace
}  // namespace arkelon
