#include "platform/linux/pavucontrol_sound_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Runs the test with PATH naming only a folder of stand-in programs.
class SoundSettingsTest : public ::testing::Test {
protected:
    // PATH is saved before it is replaced. The destructor restores it, so later tests in the same
    // process see the real search path again.
    SoundSettingsTest() : savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (dir.path() + "bin").c_str(), 1);
        std::filesystem::create_directory(dir.file("bin"));
    }
    ~SoundSettingsTest() override { setenv("PATH", savedPath_.c_str(), 1); }

    // A stand-in pavucontrol that leaves a mark when it runs.
    void installStandIn() const {
        dir.write("bin/pavucontrol", "#!/bin/sh\necho started > '" + dir.file("mark") + "'\n");
        // Giving the owner every permission makes the script executable, so it can be found and
        // run through PATH.
        std::filesystem::permissions(dir.file("bin/pavucontrol"), std::filesystem::perms::owner_all);
    }
    bool markAppears() const {
        for (int i = 0; i < 200; ++i) {
            if (std::filesystem::exists(dir.file("mark"))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    test::TempDir dir;

private:
    std::string savedPath_;
};

TEST_F(SoundSettingsTest, StartsTheVolumeControlWhenInstalled) {
    installStandIn();
    PavucontrolSoundSettings().open();
    EXPECT_TRUE(markAppears());
}

TEST_F(SoundSettingsTest, DoesNothingWithoutIt) {
    PavucontrolSoundSettings().open();
    EXPECT_FALSE(std::filesystem::exists(dir.file("mark")));
}

}  // namespace
}  // namespace arkelon
