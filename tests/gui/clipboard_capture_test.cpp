// The clipboard of a real X server (Xvfb), filled by xclip as another program would: F2 takes a
// picture from it into a vault, and text on it counts as no picture.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "app/capture_command.h"
#include "core/ops/item_write.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"
#include "gui/qt_clipboard_image.h"
#include "gui/qt_look.h"
#include "support/capture_world.h"
#include "support/opened_vault.h"
#include "support/scoped_environment.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

// The current environment handed to each spawned process.
extern char** environ;

namespace arkelon {
namespace {

// std::system returns 0 when the shell's `command -v` finds the tool.
bool onPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// Arguments are taken by value so data() yields writable char pointers that stay valid for the
// call; returns -1 when the spawn fails.
pid_t spawn(std::vector<std::string> arguments, const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// A non-positive pid, such as -1 from a failed spawn, is ignored; waitpid reaps the child after
// SIGTERM.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// An X server of the test's own: it picks a free display number itself and tells it once it
// answers there, so no number is guessed and none is waited for.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int ready[2];
        // O_CLOEXEC closes both pipe ends in Xvfb on exec, except the dup2 copy onto kReadyFd,
        // which dup2 leaves open.
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
        pid_ = spawn(
            {"Xvfb", "-displayfd", std::to_string(kReadyFd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        // The number and a newline; nothing at all when the server did not start.
        std::string number;
        pollfd told{ready[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&told, 1, 20000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        // The name stays empty unless the full line arrived, for example ":99" from "99\n".
        if (c == '\n' && !number.empty()) name_ = ":" + number;
    }
    ~PrivateDisplay() { stop(pid_); }
    const std::string& name() const { return name_; }

private:
    // The descriptor Xvfb is told, through -displayfd, to write its display number to.
    static constexpr int kReadyFd = 3;
    pid_t pid_ = -1;
    std::string name_;
};

// Lets the event loop run until `done` holds; false when it never did.
bool waitFor(const std::function<bool()>& done) {
    // A 20-second deadline, with a 20 ms sleep between checks so the loop does not spin.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        if (done()) return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(ClipboardCapture, APictureFromAnotherProgramIsStoredAndTextIsNot) {
    if (!onPath("Xvfb") || !onPath("xclip")) GTEST_SKIP() << "Xvfb or xclip is not installed";
    test::TempDir dir;
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    test::ScopedEnvironment environment;
    // Set before QApplication is built, so Qt connects to the private server through xcb.
    environment.set("DISPLAY", display.name());
    environment.set("QT_QPA_PLATFORM", "xcb");
    environment.set("XDG_RUNTIME_DIR", dir.path());

    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 60));
    ASSERT_TRUE(picture.save(qText(dir.file("pic.png"))));
    dir.write("note.txt", "just some text");

    test::OpenedVault vault;
    ProgramFolders folders{vault.dir.file("Arkelon")};
    ensureFolder(folders.temp());
    {
        // argc outlives the application, since QApplication keeps a reference to it.
        int argc = 1;
        char name[] = "clipboard-test";
        char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        QtClipboardImage clipboard;

        // xclip owns the clipboard until it is stopped, offering the picture as image/png.
        const pid_t owner =
            spawn({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", dir.file("pic.png")});
        ASSERT_GT(owner, 0);
        EXPECT_TRUE(waitFor([&] { return clipboard.holdsImage(); }));

        test::ScriptedPrompts prompts;
        test::CaptureWorld world(vault, prompts, folders);
        // The replies are used in the order the capture asks: Yes, then No, then the name "Red
        // square".
        prompts.queue(Answer::Yes);
        prompts.queue(Answer::No);
        prompts.queueText("Red square");
        captureClipboardImage(world.context, world.outcome, clipboard);
        stop(owner);

        // The stored item is named after the temp folder, the given name and ".bmp".
        const std::string stored = folders.temp() + "Red square.bmp";
        EXPECT_EQ(vault.text("select scanned from vault where name='" + stored + "'"), "yes");
        test::ScriptedProgress quiet;
        // Reads the item back to a file and checks its size and the colour at its centre.
        ASSERT_TRUE(writeItemToFile(vault.db(), {stored, 1}, dir.file("back.bmp"), quiet));
        const QImage back(qText(dir.file("back.bmp")), "BMP");
        EXPECT_EQ(back.size(), QSize(300, 200));
        EXPECT_EQ(back.pixelColor(150, 100), QColor(200, 30, 60));

        // A second xclip takes the clipboard with plain text, and the test waits until Qt sees
        // that text.
        const pid_t text = spawn({"xclip", "-quiet", "-selection", "clipboard", "-i", dir.file("note.txt")});
        ASSERT_GT(text, 0);
        EXPECT_TRUE(waitFor([] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasText();
        }));
        test::ScriptedPrompts replies;
        test::CaptureWorld again(vault, replies, folders);
        // A fresh set of replies, so the only text shown is the empty-clipboard message, and the
        // vault still holds one row.
        captureClipboardImage(again.context, world.outcome, clipboard);
        stop(text);
        EXPECT_EQ(replies.texts(), (std::vector<std::string>{"Your Clipboard is empty.      "}));
        EXPECT_EQ(vault.count("select count() from vault"), 1);
    }
}

}  // namespace
}  // namespace arkelon
