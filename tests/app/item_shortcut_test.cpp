// Edit → Shortcut: the parameter file beside the program and the launcher on the desktop.
#include "app/item_shortcut.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/ops/store_file.h"
#include "core/ports/open_with_app.h"
#include "core/settings/program_folders.h"
#include "core/store/connection.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"
#include "support/writing_process.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Matched exactly, trailing spaces included, both by the tests and by successShown.
constexpr std::string_view kCreated = "Shortcut on your desktop was created successfully.     ";

class ItemShortcutTest : public ::testing::Test {
protected:
    // The prog folder must exist because the .dat parameter file is written there.
    ItemShortcutTest() { fs::create_directories(dir.file("prog")); }

    // Queues the description reply first; the row key name|revision becomes the File and Revision
    // lines of the .dat.
    bool create(const std::string& description, const std::string& vault = "/v/a.ddb", bool secure = false) {
        prompts.queueText(description);
        return createItemShortcut(place, prompts, vault, secure, "/home/u/doc.txt|2");
    }
    std::string launcher(const std::string& description) const { return dir.file("Desk/" + description + ".desktop"); }
    // Scans every prompt, since a failing path must not show success anywhere.
    bool successShown() const {
        for (const std::string& text : prompts.texts())
            if (text == kCreated) return true;
        return false;
    }

    test::TempDir dir;
    ProgramFolders folders{dir.file("prog/Arkelon")};
    // The second argument is the executable named in the launcher's Exec line; Desk is the folder
    // that receives the .desktop file.
    ShortcutPlace place{folders, dir.file("prog/Arkelon"), dir.file("prog/arkelon.png"), dir.file("Desk")};
    test::ScriptedPrompts prompts;
};

// The .dat sits in prog under the description's name. Exec quotes both the program and that file,
// and the launcher is made executable (0755).
TEST_F(ItemShortcutTest, WritesTheParameterFileAndAnExecutableLauncher) {
    ASSERT_TRUE(create("my notes"));
    EXPECT_EQ(dir.read("prog/my notes.dat"), "Vault:/v/a.ddb\nFile:/home/u/doc.txt\nRevision:2");
    const std::string text = dir.read("Desk/my notes.desktop");
    EXPECT_NE(text.find("\nExec=\"" + dir.file("prog/Arkelon") + "\" \"" + dir.file("prog/my notes.dat") + "\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nComment=Arkelon Item Shortcut\n"), std::string::npos);
    EXPECT_NE(text.find("\nPath=" + folders.program() + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nX-Arkelon-ItemShortcut=true\n"), std::string::npos);
    EXPECT_EQ(fs::status(launcher("my notes")).permissions(), fs::perms(0755));
    // Exactly two prompts: the description question and the success message.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].title, "Shortcut Description");
    EXPECT_EQ(prompts.shown()[1].text, kCreated);
}

// A relative vault is resolved against the current directory, and the "./" step is dropped.
TEST_F(ItemShortcutTest, ARelativeVaultIsWrittenAbsolute) {
    ASSERT_TRUE(create("rel", "sub/./v.ddb"));
    EXPECT_EQ(dir.read("prog/rel.dat"),
              "Vault:" + (fs::current_path() / "sub/v.ddb").string() + "\nFile:/home/u/doc.txt\nRevision:2");
}

// A secure vault gets the reminder as the first prompt, yet the .dat is still written.
TEST_F(ItemShortcutTest, ASecureVaultIsRemindedFirstAndStillGetsItsShortcut) {
    ASSERT_TRUE(create("secret", "/v/a.ddbs", true));
    EXPECT_EQ(prompts.texts().front(),
              "Please remember NOT to encrypt your vault.     \nItem Shortcuts are not allowed to access secure vaults.     ");
    EXPECT_TRUE(fs::exists(dir.file("prog/secret.dat")));
}

// The launcher lacks the X-Arkelon-ItemShortcut marker. With no reply it is left untouched and
// false is returned; one Yes lets it be replaced.
TEST_F(ItemShortcutTest, AForeignLauncherIsReplacedOnlyWhenTheUserSaysYes) {
    fs::create_directories(dir.file("Desk"));
    dir.write("Desk/firefox.desktop", "[Desktop Entry]\nName=theirs\n");
    ASSERT_FALSE(create("firefox"));
    EXPECT_EQ(dir.read("Desk/firefox.desktop"), "[Desktop Entry]\nName=theirs\n");
    EXPECT_FALSE(successShown());

    prompts.queue(Answer::Yes);
    ASSERT_TRUE(create("firefox"));
    EXPECT_NE(dir.read("Desk/firefox.desktop").find("X-Arkelon-ItemShortcut=true"), std::string::npos);

    // Our own launcher is replaced without a question.
    ASSERT_TRUE(create("firefox"));
    // Every queued reply has been consumed.
    EXPECT_FALSE(prompts.repliesLeft());
}

TEST_F(ItemShortcutTest, ALauncherThatCannotBeWrittenIsReportedWithoutSuccess) {
    // 250 characters give a 254-character .dat name but a 258-character .desktop name, past the
    // usual 255-byte limit.
    const std::string longName(250, 'n');  // the .dat fits in a file name, the .desktop does not
    const struct {
        std::string description;
        std::string message;
    } cases[] = {
        {longName, "Unable to create shortcut for: " + longName + ".desktop.\nError: File name too long"},
        {"50% off", "Unable to create shortcut for: 50% off.dat.\nThe character % cannot be used in a desktop shortcut."},
    };
    // Both cases return false and end on their error. For %, the message names the .dat, and no
    // .dat is left behind.
    for (const auto& each : cases) {
        EXPECT_FALSE(create(each.description));
        EXPECT_EQ(prompts.texts().back(), each.message);
        EXPECT_FALSE(successShown());
    }
    EXPECT_FALSE(fs::exists(dir.file("prog/50% off.dat")));
}

TEST_F(ItemShortcutTest, AnUnwritableDesktopIsReported) {
    // Desk is a plain file, so the launcher cannot be placed; only the message prefix is compared,
    // since the system error text after it may vary.
    dir.write("Desk", "a file where the folder should be");
    EXPECT_FALSE(create("notes"));
    EXPECT_EQ(prompts.texts().back().substr(0, 47), "Unable to create shortcut for: notes.desktop.\nE");
    EXPECT_FALSE(successShown());
}

// A cancelled description and a key with no |revision both leave prog empty.
TEST_F(ItemShortcutTest, CancelOrARowWithoutRevisionWritesNothing) {
    prompts.queueText(std::nullopt);
    EXPECT_FALSE(createItemShortcut(place, prompts, "/v/a.ddb", false, "/home/u/doc.txt|2"));
    EXPECT_FALSE(createItemShortcut(place, prompts, "/v/a.ddb", false, "no revision"));
    EXPECT_TRUE(fs::is_empty(dir.file("prog")));
}

// Records every path it is asked to open and always reports Opened.
class OpenedFiles final : public OpenWithApp {
public:
    OpenResult open(const std::string& path) override {
        opened.push_back(path);
        return OpenResult::Opened;
    }
    std::vector<std::string> opened;
};

class ItemShortcutLaunchTest : public ::testing::Test {
protected:
    // Builds a real vault holding doc.txt and a .dat that points at revision 1 of it.
    ItemShortcutLaunchTest() {
        fs::create_directories(dir.file("prog"));
        test::writeEmptyVault(vault);
        dir.write("doc.txt", "stored words");
        Connection connection;
        connection.open(vault);
        const std::vector<std::string> filters;
        storeFile(connection.get(), doc, {"mine", "none", filters});
        dir.write("prog/doc.dat", "Vault:" + vault + "\nFile:" + doc + "\nRevision:1");
    }
    bool launch() {
        // The 50 ms duration keeps the wait for a busy vault short in the test.
        return launchItemShortcut(dir.file("prog/doc.dat"), folders, {},
                                  {prompts, apps, progress, std::chrono::milliseconds(50)});
    }

    test::TempDir dir;
    ProgramFolders folders{dir.file("prog/Arkelon")};
    std::string vault = dir.file("v.ddb");
    std::string doc = dir.file("doc.txt");
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    OpenedFiles apps;
};

// With the vault free, no wait status appears, and the item is written back to its own path and
// opened.
TEST_F(ItemShortcutLaunchTest, AFreeVaultIsNotWaitedFor) {
    EXPECT_TRUE(launch());
    EXPECT_TRUE(progress.statuses.empty());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"File was extracted successfully.     \nLocation: " + doc});
    EXPECT_EQ(apps.opened, std::vector<std::string>{doc});
}

// Another program holds the vault for longer than the launch waits: the user sees the wait,
// then that the vault is busy, never that the item is missing.
TEST_F(ItemShortcutLaunchTest, AVaultHeldByAnotherProgramIsWaitedForAndSaidToBeInUse) {
    // A separate process holds the vault exclusively for longer than the launch waits.
    test::WritingProcess writer(vault, test::Writer::Exclusive);
    ASSERT_TRUE(writer.started());
    // The unsaved edit must survive the failed launch.
    dir.write("doc.txt", "an edit not stored yet");
    EXPECT_FALSE(launch());
    EXPECT_EQ(progress.statuses,
              (std::vector<std::string>{"v.ddb is in use by another program. Waiting for it - Please wait...", ""}));
    // The wait cursor is off again once the wait ends.
    EXPECT_FALSE(progress.waitCursor);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Unable to extract: doc.txt.\nv.ddb is in use by another program."});
    EXPECT_TRUE(apps.opened.empty());
    EXPECT_EQ(dir.read("doc.txt"), "an edit not stored yet");
}

}  // namespace
}  // namespace arkelon
