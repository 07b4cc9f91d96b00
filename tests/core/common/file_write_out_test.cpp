// The temporary file a write keeps beside its target: gone when a stop signal ends the write,
// left by a write killed outright, and then removed by a later write to that target only when
// every mark says it is ours.
#include "core/common/file_write_out.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

using test::namesIn;

// Creates a file with content and the given permissions, shaped like a write's leftover temporary.
void makeFile(const std::string& path, fs::perms mode) {
    std::ofstream(path) << "partial";
    fs::permissions(path, mode);
}

// Ends the child in the middle of its write: the file grows past its size limit and the
// signal for that is turned into `stop`.
int stopWritingWith(int stop, const std::string& target) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Static, so the handler, a lambda with no captures turned into a plain function pointer,
        // can reach the signal.
        static int stopSignal = stop;
        struct sigaction onLimit {};
        // SIGXFSZ comes when the write passes the 4096-byte file size limit; the handler raises
        // `stop` instead, so the write ends as if that signal had come, and SIGKILL can't be
        // caught at all.
        onLimit.sa_handler = [](int) { ::raise(stopSignal); };
        ::sigaction(SIGXFSZ, &onLimit, nullptr);
        const rlimit size{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &size);
        // One MiB, well past the limit, so the write is always cut short.
        const std::vector<unsigned char> bytes(1 << 20, 'x');
        writeFileOut(target, bytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class FileWriteOutTest : public ::testing::Test {
protected:
    // The target holds known text that no ended write may change.
    void SetUp() override { std::ofstream(target) << "the user's file"; }

    std::string contentOf(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempDir dir;
    std::string target = dir.file("t.txt");
};

TEST_F(FileWriteOutTest, AStopSignalRemovesThePartialFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const int status = stopWritingWith(signal, target);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        // Only the target remains: the temporary is gone.
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"t.txt"}) << signal;
        EXPECT_EQ(contentOf(target), "the user's file");
    }
}

TEST_F(FileWriteOutTest, AWriteKilledOutrightLeavesAPartialFileThatALaterWriteRemoves) {
    const int status = stopWritingWith(SIGKILL, target);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::set<std::string> names = namesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    names.erase("t.txt");
    const std::string leftover = dir.file(*names.begin());
    // A leftover is named with a dot, the target's name, another dot and a suffix.
    EXPECT_TRUE(names.begin()->starts_with(".t.txt.")) << *names.begin();
    StaleTemporaries().removeFor(target);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(contentOf(target), "the user's file");
}

TEST_F(FileWriteOutTest, OnlyWhatIsOursByEveryMarkIsRemoved) {
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // The two files fitting every mark: a six-letter-or-digit suffix, owner-only, a plain file,
    // unlocked.
    makeFile(dir.file(".t.txt.Ab12Cd"), ownerOnly);
    makeFile(dir.file(".t.txt.Zz9900"), ownerOnly);
    // Not ours, or not certainly.
    makeFile(dir.file(".t.txt.Public"), ownerOnly | fs::perms::group_read | fs::perms::others_read);
    makeFile(dir.file(".other.txt.Ab12Cd"), ownerOnly);
    // A five-character suffix, a dash in the suffix, a missing leading dot, a link and a folder:
    // each fails a mark.
    makeFile(dir.file(".t.txt.Ab12C"), ownerOnly);
    makeFile(dir.file(".t.txt.Ab-2Cd"), ownerOnly);
    makeFile(dir.file("t.txt.Ab12Cd"), ownerOnly);
    makeFile(dir.file(".t.txt.Locked"), ownerOnly);
    fs::create_symlink(dir.file(".other.txt.Ab12Cd"), dir.file(".t.txt.Linked"));
    fs::create_directory(dir.file(".t.txt.Folder"));
    // A live write holds its lock.
    const int writer = ::open(dir.file(".t.txt.Locked").c_str(), O_RDONLY | O_CLOEXEC);
    // The lock is held through the removal and let go only after it.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    StaleTemporaries().removeFor(target);
    ::close(writer);

    // Just the two files fitting every mark are gone.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"t.txt", ".t.txt.Public", ".other.txt.Ab12Cd",
                                                          ".t.txt.Ab12C", ".t.txt.Ab-2Cd", "t.txt.Ab12Cd",
                                                          ".t.txt.Locked", ".t.txt.Linked", ".t.txt.Folder"}));
}

TEST_F(FileWriteOutTest, ScratchFilesAreOwnerOnlyAndOthersFollowTheUmask) {
    const std::vector<unsigned char> bytes{'o', 'k'};
    ASSERT_EQ(writeFileOut(dir.file("scratch"), bytes, MissingFolders::Fail, FileAccess::OwnerOnly), 0);
    ASSERT_EQ(writeFileOut(dir.file("normal"), bytes), 0);
    // The umask can only be read by setting it, so it is put straight back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat scratch {}, normal {};
    ASSERT_EQ(::stat(dir.file("scratch").c_str(), &scratch), 0);
    ASSERT_EQ(::stat(dir.file("normal").c_str(), &normal), 0);
    // The scratch file is 0600 whatever the umask.
    EXPECT_EQ(scratch.st_mode & 07777, 0600u);
    // A normal file gets 0666 less the umask, e.g. 0644 under 022.
    EXPECT_EQ(normal.st_mode & 07777, 0666u & ~mask);
}

}  // namespace
}  // namespace arkelon
