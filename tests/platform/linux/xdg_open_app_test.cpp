#include "platform/linux/xdg_open_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "app/associated_app.h"
#include "platform/linux/child_process.h"
#include "support/scoped_environment.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// A desktop of its own: a stand-in handler for plain text that writes the path it was given.
class XdgOpenAppTest : public ::testing::Test {
protected:
    // Any of these tools missing skips the test instead of failing it.
    void SetUp() override {
        for (const char* tool : {"xdg-open", "xdg-mime", "file"}) {
            const auto found = runProcess({"sh", "-c", std::string("command -v ") + tool});
            if (!found || found->exitCode != 0) GTEST_SKIP() << tool << " is not installed";
        }
        for (const char* folder : {"home", "data/applications", "config", "system"})
            fs::create_directories(dir.file(folder));
        env.set("HOME", dir.file("home"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("XDG_CONFIG_HOME", dir.file("config"));
        // System data and config folders point at an empty folder, so the machine's own
        // associations take no part in the tests.
        env.set("XDG_DATA_DIRS", dir.file("system"));
        env.set("XDG_CONFIG_DIRS", dir.file("system"));
        // xdg-open honours associations only on a display; it is never contacted here.
        env.set("DISPLAY", ":0");
        // With these cleared, no desktop session or browser variable steers xdg-open, and only the
        // associations made below decide.
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "BROWSER"})
            env.set(name, std::nullopt);

        // The handler writes to a .part file and then renames it. A rename within one folder is
        // atomic, so waitForHandler never reads a half-written path.
        dir.write("handler.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + received + ".part\"\nmv \"" + received +
                                    ".part\" \"" + received + "\"\n");
        fs::permissions(dir.file("handler.sh"), fs::perms::owner_all);
        // %f makes the launcher pass the file as a local path, which the handler echoes back.
        dir.write("data/applications/arkelon-test.desktop",
                  "[Desktop Entry]\nType=Application\nName=Arkelon Test Handler\nExec=" + dir.file("handler.sh") +
                      " %f\nMimeType=text/plain;\n");
        associate("arkelon-test.desktop", "text/plain");
    }

    void associate(const std::string& desktopFile, const std::string& type) const {
        const auto done = runProcess({"xdg-mime", "default", desktopFile, type});
        ASSERT_TRUE(done && done->exitCode == 0) << type;
    }

    // Polls up to 200 times 50 ms, about 10 s. Nothing means the handler never ran.
    std::optional<std::string> waitForHandler() const {
        for (int i = 0; i < 200; ++i) {
            if (fs::exists(received)) {
                std::ifstream in(received);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    test::TempDir dir;
    test::ScopedEnvironment env;
    // This initializer relies on dir being declared, and so constructed, before received.
    std::string received = dir.file("received.txt");
    XdgOpenApp apps;
};

TEST_F(XdgOpenAppTest, StartsTheAssociatedHandlerWithTheFile) {
    dir.write("notes with blanks.txt", "plain words\n");
    // The blanks check that the path reaches the handler as one argument.
    const std::string file = dir.file("notes with blanks.txt");
    EXPECT_EQ(apps.open(file), OpenResult::Opened);
    EXPECT_EQ(waitForHandler(), file);
}

TEST_F(XdgOpenAppTest, ContentWithoutAnApplicationSaysSo) {
    // The length is given explicitly because the content contains zero bytes, which would
    // otherwise end the string early.
    dir.write("blob.bin", std::string("\x00\x01\x02\xff\xfe binary", 12));
    test::ScriptedPrompts prompts;
    EXPECT_FALSE(openWithAssociatedApp(apps, prompts, dir.file("blob.bin")));
    // The expected prompt text includes its trailing blanks, so they must match exactly.
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"There is no application associated with the given file name extension.     "});
}

TEST_F(XdgOpenAppTest, AnAssociationWithoutItsLauncherIsIncomplete) {
    // mimeapps.list entries without their launcher are skipped by xdg-mime; an old-style
    // defaults.list entry is taken as it is.
    dir.write("data/applications/defaults.list", "[Default Applications]\nimage/png=gone.desktop\n");
    // The explicit length of 29 keeps the embedded zero bytes in the file.
    dir.write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29));
    EXPECT_EQ(apps.open(dir.file("picture.png")), OpenResult::IncompleteAssociation);
}

TEST_F(XdgOpenAppTest, AMissingFileIsReported) {
    EXPECT_EQ(apps.open(dir.file("nowhere.txt")), OpenResult::MissingFile);
}

TEST_F(XdgOpenAppTest, WithoutADisplayNoAssociationApplies) {
    // Removing DISPLAY alone turns the text/plain association made in SetUp into NoApplication.
    env.set("DISPLAY", std::nullopt);
    dir.write("notes.txt", "plain words\n");
    EXPECT_EQ(apps.open(dir.file("notes.txt")), OpenResult::NoApplication);
}

}  // namespace
}  // namespace arkelon
