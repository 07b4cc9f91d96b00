/*
 * Tests voiceTip, which reads talk.ini in the program folder before every tip and speaks the
 * sentence only when the switch says yes. A missing file is created with the switch off.
 */
#include "app/voice_tip.h"

#include <gtest/gtest.h>

#include "core/settings/program_folders.h"
#include "support/recording_speech.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

constexpr std::string_view kTip = "This should be used to open another vault.";

class VoiceTipTest : public ::testing::Test {
protected:
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    test::RecordingSpeech speech;
};

TEST_F(VoiceTipTest, SilentWhenTalkIsOffOrTheFileIsMissing) {
    // With no talk.ini, the first tip writes one saying "Talk:no" and speaks nothing.
    voiceTip(folders, speech, kTip);
    EXPECT_EQ(dir.read("talk.ini"), "Talk:no");

    // Any value other than yes counts as off.
    dir.write("talk.ini", "Talk:maybe");
    voiceTip(folders, speech, kTip);
    EXPECT_TRUE(speech.spoken.empty());
}

TEST_F(VoiceTipTest, SpeaksTheSentenceOnceWhenTalkIsOn) {
    // "Yes" here and "yes" in the next test both count as on. The empty sentence that follows is
    // not spoken.
    dir.write("talk.ini", "Talk:Yes");
    voiceTip(folders, speech, kTip);
    voiceTip(folders, speech, "");
    EXPECT_EQ(speech.spoken, std::vector<std::string>{std::string(kTip)});
}

// The switch is not cached, so a change to the file takes effect at the next tip.
TEST_F(VoiceTipTest, ReadsTheSwitchBeforeEveryTip) {
    dir.write("talk.ini", "Talk:yes");
    voiceTip(folders, speech, "first");
    dir.write("talk.ini", "Talk:no");
    voiceTip(folders, speech, "second");
    dir.write("talk.ini", "Talk:yes");
    voiceTip(folders, speech, "third");
    EXPECT_EQ(speech.spoken, (std::vector<std::string>{"first", "third"}));
}

}  // namespace
}  // namespace arkelon
