// The real program, started as cron or a script would start it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>

#include "platform/linux/flock_instance_lock.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon::test {
namespace {

namespace fs = std::filesystem;

// A display number with no X server behind it, held for as long as the test runs: its abstract
// socket is taken but never listens, so a connection there is refused and no X server can
// start on that number meanwhile.
class SilentDisplay {
public:
    SilentDisplay() {
        // Tries display numbers from 99 upward and stops at the first one it can bind. If socket()
        // fails the loop returns with name_ empty, and the test expecting a name then fails.
        for (int number = 99; name_.empty(); ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            // A socket file for that number may belong to a running X server, so that number is
            // skipped.
            if (fs::exists(socket)) continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sockaddr_un was zero-filled, so sun_path[0] stays 0 and the name copied after it
            // lands in the abstract namespace, with no terminator.
            std::memcpy(address.sun_path + 1, socket.data(), socket.size());
            // The length counts the leading zero byte plus the name's bytes exactly; a terminator
            // included here would become part of the abstract name.
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socket.size());
            // Binding fails when another process already holds that abstract name, so the next
            // number is tried.
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
                ::close(fd);
                continue;
            }
            fd_ = fd;
            name_ = ":" + std::to_string(number);
        }
    }
    ~SilentDisplay() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The object owns fd_ and closes it in the destructor, so copies are forbidden to keep it from
    // being closed twice.
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

class ArkelonProgramTest : public ::testing::Test {
protected:
    ArkelonProgramTest() {
        fs::create_directories(dir.file("prog"));
        fs::create_directories(dir.file("lock"));
        // The program keeps its logs beside itself: give it a folder of its own.
        std::error_code linked;
        // The program is hard-linked into prog so that its logs land in the temp folder. When
        // linking fails, for example across file systems, it is copied instead.
        fs::create_hard_link(ARKELON_PATH, program, linked);
        if (linked) fs::copy_file(ARKELON_PATH, program);
        dir.write("doc.txt", "the document as it is now");
        writeEmptyVault(vault);
        insertItems(vault, {{dir.file("doc.txt"), 1}});
        // The task file names the vault that scheduled runs synchronize.
        dir.write("prog/task.ini", "Vault:" + vault + "\n");
    }

    // Started from cron: DISPLAY names a display nobody serves, and no session variables.
    ProgramRun run(const std::vector<std::string>& arguments) const { return run(arguments, silent.name()); }
    // Passes DISPLAY as given, passes the Qt platform, Wayland and runtime-dir variables as
    // nullopt, and points the lock folder into the temp dir. The test's own FlockInstanceLock uses
    // that same lock folder.
    ProgramRun run(const std::vector<std::string>& arguments, std::optional<std::string> display) const {
        return runProgram(program, arguments, dir.path(),
                          {{"DISPLAY", display},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"XDG_RUNTIME_DIR", std::nullopt},
                           {"ARKELON_LOCK_DIR", dir.file("lock")}});
    }

    // Returns the contents of every file in prog whose name starts with "Sync ", in directory
    // iteration order.
    std::vector<std::string> syncLogs() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.file("prog")))
            if (entry.path().filename().string().starts_with("Sync ")) found.push_back(dir.read("prog/" + entry.path().filename().string()));
        return found;
    }

    // Declared first, so the display number is taken before the temp folder and the program exist,
    // and is released last.
    SilentDisplay silent;
    TempDir dir;
    std::string program = dir.file("prog/Arkelon");
    std::string vault = dir.file("v.ddb");
};

TEST_F(ArkelonProgramTest, TaskFileRunNeedsNoDisplay) {
    // One run uses the silent display and one uses no DISPLAY at all; each must finish normally
    // and leave its own log.
    for (const std::optional<std::string>& display : {std::optional<std::string>(silent.name()),
                                                      std::optional<std::string>()}) {
        const ProgramRun result = run({dir.file("prog/task.ini")}, display);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, 0) << result.err;
    }
    const auto logs = syncLogs();
    ASSERT_EQ(logs.size(), 2u);
    for (const std::string& log : logs) EXPECT_TRUE(log.starts_with("Synchronize Vault: " + vault + "\n")) << log;
    EXPECT_EQ(queryText(vault, "select count() from vault"), "2");
}

TEST_F(ArkelonProgramTest, WindowWithoutDisplayIsRefusedCleanly) {
    // Without a free display number the refusal check below would be meaningless, so the test
    // stops here.
    ASSERT_FALSE(silent.name().empty());
    const ProgramRun refused = run({vault}, silent.name());
    EXPECT_EQ(refused.signal, 0);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("none answers at DISPLAY=" + silent.name()), std::string::npos) << refused.err;

    // With no DISPLAY at all, the window start must fail with a different message but the same
    // status.
    const ProgramRun none = run({}, std::nullopt);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("needs a display"), std::string::npos) << none.err;
}

TEST_F(ArkelonProgramTest, SecondCopyIsRefusedWithAStatus) {
    // The test process holds the "TMRQ" lock in the same folder the program uses, so the program
    // sees another copy running.
    FlockInstanceLock window(dir.file("lock"));
    ASSERT_EQ(window.acquire("TMRQ"), LockResult::Acquired);
    const ProgramRun result = run({dir.file("prog/task.ini")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Arkelon is already running on this PC."), std::string::npos) << result.err;
    // A scheduled run's output goes nowhere: its log says why it did nothing.
    EXPECT_EQ(syncLogs(), (std::vector<std::string>{"Synchronize Vault: " + vault +
                                                    "\nSynchronize failed. Arkelon is already running on this PC. " +
                                                    vault + "\n"}));
    // The refused run must not have touched the vault, which still holds its single item.
    EXPECT_EQ(queryText(vault, "select count() from vault"), "1");
}

TEST_F(ArkelonProgramTest, TaskRunOfAMissingVaultFailsWithItsLog) {
    // The vault named in the task file is gone, so the run must fail with status 1, print the
    // error and log the same line.
    fs::remove(vault);
    const ProgramRun result = run({dir.file("prog/task.ini")});
    EXPECT_EQ(result.status, 1);
    const std::string failure = "Synchronize failed. Error: No such file or directory " + vault;
    EXPECT_NE(result.err.find(failure), std::string::npos) << result.err;
    EXPECT_EQ(syncLogs(), (std::vector<std::string>{"Synchronize Vault: " + vault + "\n" + failure + "\n"}));
}

}  // namespace
}  // namespace arkelon::test
