#include "platform/linux/espeak_speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace arkelon {
namespace {

constexpr std::string_view kTip = "This should be used to open another vault.";

int loudest(const std::vector<short>& samples) {
    int peak = 0;
    for (const short s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(EspeakSpeech, RendersATipToAudibleSamplesWithoutASoundDevice) {
    const auto samples = renderSpeech(kTip);
    // The engine speaks at 22050 samples a second; a sentence lasts well over a second.
    EXPECT_GT(samples.size(), 22050u);
    EXPECT_GT(loudest(samples), 1000);
}

TEST(EspeakSpeech, LongerSentencesTakeLonger) {
    const auto shortOne = renderSpeech("Vault.");
    const auto longOne = renderSpeech(kTip);
    EXPECT_GT(longOne.size(), shortOne.size() * 3);
}

TEST(EspeakSpeech, SpeakingReturnsWithOrWithoutADeviceAndLeavesNothingBehind) {
    const auto before = renderSpeech(kTip);
    EspeakSpeech speech;
    speech.speak(kTip);
    speech.speak("");
    // A sentence the device could not play must not be spoken in front of the next one.
    const auto after = renderSpeech(kTip);
    const auto expected = static_cast<double>(before.size());
    EXPECT_NEAR(static_cast<double>(after.size()), expected, expected * 0.05);
}

}  // namespace
}  // namespace arkelon
