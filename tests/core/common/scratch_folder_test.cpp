// Each run's private folder in Temp: made owner-only, removed at its end and on the stop
// signals, and left behind only by a run killed outright, whose folder a later run removes
// while the folders of live runs stay.
#include "core/common/scratch_folder.h"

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

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace arkelon {
namespace {

using test::namesIn;

// Runs `body` in a forked child and gives how it ended, as waitpid reports it.
int childStatus(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class ScratchFolderTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string temp = dir.path() + "Temp/";
};

TEST_F(ScratchFolderTest, IsOwnerOnlyApartFromOthersAndRemovedWithWhatItHolds) {
    std::string path;
    {
        const ScratchFolder first(temp);
        const ScratchFolder second(temp);
        ASSERT_TRUE(first.made()) << first.error();
        ASSERT_TRUE(second.made());
        path = first.path();
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(fs::path(path).parent_path().parent_path().string() + "/", temp);
        EXPECT_TRUE(fs::path(path).parent_path().filename().string().starts_with("run-" + std::to_string(::getpid()) + "-"));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        fs::create_directories(path + "a/b");
        std::ofstream(path + "a/b/entry.txt") << "bytes";
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(namesIn(temp).empty());
}

TEST_F(ScratchFolderTest, FoldersOfRunsThatAreGoneAreRemovedAndNothingElse) {
    // A run killed outright: its folder stays, its lock goes with it.
    const int killed = childStatus([&] {
        const ScratchFolder run(temp);
        std::ofstream(run.path() + "entry.txt") << "left";
        ::raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(killed));
    ASSERT_EQ(namesIn(temp).size(), 1u);
    // A leftover whose process id now belongs to a live process (this one) and that no run holds.
    fs::create_directories(temp + "run-" + std::to_string(::getpid()) + "-Ab3xYz/inner");
    // One being made by a live process, not yet locked, and one whose maker is gone.
    fs::create_directory(temp + ".making-run-" + std::to_string(::getpid()) + "-Qw3rty");
    const ScratchFolder live(temp);
    const std::string liveName = fs::path(live.path()).parent_path().filename().string();
    // What is not ours by every mark.
    const std::set<std::string> foreign{"run-12-abcdef-more", "run-x-abcdef", "notes", "run-1-linked", "run-2-aFile1"};
    fs::create_directory(temp + "notes");
    fs::create_directory(temp + "run-12-abcdef-more");
    fs::create_directory(temp + "run-x-abcdef");
    fs::create_directory(dir.path() + "elsewhere");
    fs::create_directory_symlink(dir.path() + "elsewhere", temp + "run-1-linked");
    std::ofstream(temp + "run-2-aFile1") << "a file";

    removeAbandonedScratchFolders(temp);

    std::set<std::string> expected = foreign;
    expected.insert(liveName);
    expected.insert(".making-run-" + std::to_string(::getpid()) + "-Qw3rty");
    EXPECT_EQ(namesIn(temp), expected);
    EXPECT_TRUE(fs::exists(dir.path() + "elsewhere"));
}

TEST_F(ScratchFolderTest, AFolderStillBeingMadeByAProcessThatIsGoneIsRemoved) {
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string making = temp + ".making-run-" + std::to_string(gone) + "-Qw3rty";
    fs::create_directories(making);
    const ScratchFolder run(temp);
    EXPECT_FALSE(fs::exists(making));
    EXPECT_EQ(namesIn(temp).size(), 1u);
}

TEST_F(ScratchFolderTest, AStopSignalRemovesTheFolderWithWhatItHolds) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const int status = childStatus([&] {
            const ScratchFolder run(temp);
            fs::create_directories(run.path() + "x/y/z");
            std::ofstream(run.path() + "x/y/z/deep.txt") << "deep";
            std::ofstream(run.path() + "top.txt") << "top";
            ::raise(signal);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_TRUE(namesIn(temp).empty()) << signal;
    }
}

}  // namespace
}  // namespace arkelon
