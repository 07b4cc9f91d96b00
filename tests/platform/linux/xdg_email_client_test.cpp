// xdg-email with a stand-in mail program registered for mailto: in a desktop of its own.
#include "platform/linux/xdg_email_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/linux/child_process.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XdgEmailClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"xdg-email", "xdg-mime"}) {
            const auto found = runProcess({"sh", "-c", std::string("command -v ") + tool});
            if (!found || found->exitCode != 0) GTEST_SKIP() << tool << " is not installed";
        }
        for (const char* folder : {"home", "data/applications", "config", "cache", "files"})
            fs::create_directories(dir.file(folder));
        env.set("HOME", dir.file("home"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("XDG_CONFIG_HOME", dir.file("config"));
        env.set("XDG_CACHE_HOME", dir.file("cache"));
        env.set("XDG_DATA_DIRS", "/usr/share");
        // Associations count only on a display; none is contacted.
        env.set("DISPLAY", ":0");
        // A locale that would cut a non-ASCII name if the adapter did not set its own.
        env.set("LANG", "C");
        env.set("LC_ALL", std::nullopt);
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "MAILER", "BROWSER"})
            env.set(name, std::nullopt);
    }

    // The stand-in writes the mailto: URL it gets, then runs `then`.
    void registerMailer(const std::string& then) {
        dir.write("mailer.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + received + "\"\n" + then + "\n");
        fs::permissions(dir.file("mailer.sh"), fs::perms::owner_all);
        dir.write("data/applications/fake-mail.desktop",
                  "[Desktop Entry]\nType=Application\nName=Fake Mail\nExec=" + dir.file("mailer.sh") +
                      " %u\nMimeType=x-scheme-handler/mailto;\n");
        const auto done = runProcess({"xdg-mime", "default", "fake-mail.desktop", "x-scheme-handler/mailto"});
        ASSERT_TRUE(done && done->exitCode == 0);
    }

    std::string read(const std::string& path) const {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempDir dir;
    test::ScopedEnvironment env;
    std::string received = dir.file("received.txt");
};

TEST_F(XdgEmailClientTest, AttachesTheWholeNonAsciiPathAndReportsDone) {
    registerMailer("exit 0");
    dir.write("files/Bericht für Ärger.txt", "words\n");
    const std::string kept = keepForMail(dir.file("files/Bericht für Ärger.txt"));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.rfind(dir.file("cache") + "/arkelon/mail/", 0), 0u) << kept;
    EXPECT_EQ(read(kept), "words\n");
    EXPECT_EQ(XdgEmailClient(10s).compose(kept), MailResult::Done);
    const std::string url = read(received);
    EXPECT_NE(url.find("attach="), std::string::npos) << url;
    EXPECT_NE(url.find("Bericht%20f%C3%BCr%20%C3%84rger.txt"), std::string::npos) << url;
}

TEST_F(XdgEmailClientTest, AFailingOrMissingMailProgramIsAFailure) {
    dir.write("files/a.txt", "a\n");
    EXPECT_EQ(XdgEmailClient(10s).compose(dir.file("files/a.txt")), MailResult::Failed);  // none registered: 3
    registerMailer("exit 1");
    EXPECT_EQ(XdgEmailClient(10s).compose(dir.file("files/a.txt")), MailResult::Failed);
    EXPECT_EQ(XdgEmailClient(10s).compose(dir.file("files/missing.txt")), MailResult::Failed);
}

TEST_F(XdgEmailClientTest, AMailProgramStillOpenAtTheDeadlineCountsAsDone) {
    registerMailer("sleep 3");
    dir.write("files/a.txt", "a\n");
    EXPECT_EQ(XdgEmailClient(300ms).compose(dir.file("files/a.txt")), MailResult::Done);
}

}  // namespace
}  // namespace arkelon
