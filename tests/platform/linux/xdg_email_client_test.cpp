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

// The mail program may read an attachment long after xdg-email returned: only copies older than
// a day go, and nothing outside the cache is touched through a link.
TEST(MailCopiesTest, ASendPrunesOnlyOldFoldersOfTheCache) {
    test::TempDir dir;
    test::ScopedEnvironment env;
    env.set("XDG_CACHE_HOME", dir.file("cache"));
    const std::string mail = dir.file("cache") + "/arkelon/mail/";
    const auto now = fs::file_time_type::clock::now();
    struct Case {
        const char* name;
        std::chrono::hours age;
        bool kept;
    };
    const Case cases[] = {{"old", 25h, false}, {"week", 24h * 7, false}, {"fresh", 1h, true}, {"today", 23h, true}};
    for (const Case& c : cases) {
        fs::create_directories(mail + c.name);
        dir.write("cache/arkelon/mail/" + std::string(c.name) + "/a.txt", "a");
        fs::last_write_time(mail + c.name, now - c.age);
    }
    // An old folder outside, linked in, and an old plain file: neither is ours to remove.
    fs::create_directories(dir.file("outside"));
    fs::create_directories(dir.file("files"));
    dir.write("outside/keep.txt", "keep");
    fs::last_write_time(dir.file("outside"), now - 48h);
    fs::create_directory_symlink(dir.file("outside"), mail + "link");
    dir.write("cache/arkelon/mail/stray.txt", "s");
    fs::last_write_time(mail + "stray.txt", now - 48h);

    dir.write("files/b.txt", "bee");
    const std::string kept = keepForMail(dir.file("files/b.txt"));
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(fs::exists(kept));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(mail + c.name + "/a.txt"), c.kept) << c.name;
    EXPECT_TRUE(fs::exists(dir.file("outside/keep.txt")));
    EXPECT_TRUE(fs::is_symlink(mail + "link"));
    EXPECT_TRUE(fs::exists(mail + "stray.txt"));

    // The start-up prune leaves the copy just made.
    pruneMailCopies();
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
}  // namespace arkelon
