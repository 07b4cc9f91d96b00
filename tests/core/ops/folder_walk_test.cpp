// The files of a folder as a folder load collects them, on real folders.
#include "core/ops/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

class FolderWalkTest : public ::testing::Test {
protected:
    FolderWalkTest() {
        for (const char* folder : {"top/b", "top/b/deep", "top/a", "top/.hidden", "elsewhere"})
            fs::create_directories(dir.file(folder));
        for (const char* file : {"top/z.txt", "top/.dot", "top/b/b1", "top/b/deep/d1", "top/a/a2", "top/a/a1",
                                 "top/.hidden/h", "elsewhere/outside"})
            dir.write(file, "x");
        // A link back to the top would loop; a link to a folder elsewhere would leave the tree.
        fs::create_directory_symlink(dir.file("top"), dir.file("top/b/loop"));
        fs::create_directory_symlink(dir.file("elsewhere"), dir.file("top/away"));
        fs::create_symlink(dir.file("elsewhere/outside"), dir.file("top/link.txt"));
        fs::create_symlink(dir.file("nothing"), dir.file("top/dangling"));
    }
    std::string top(const std::string& relative = {}) const { return dir.file("top") + (relative.empty() ? "" : "/" + relative); }

    test::TempDir dir;
};

TEST_F(FolderWalkTest, SubfoldersFirstEachBeforeItsOwnThenTheFolderItself) {
    std::vector<std::string> told;
    const FolderFiles collected =
        collectFolderFiles(top(), true, [&](const std::string& path) { told.push_back(path); });
    const std::vector<std::string> expected = {
        top(".hidden/h"), top("a/a1"), top("a/a2"), top("b/b1"), top("b/deep/d1"),
        // The folder's own files last; a link to a file and a dangling link are entries like
        // any other, links to folders are not.
        top(".dot"), top("dangling"), top("link.txt"), top("z.txt")};
    EXPECT_EQ(collected.files, expected);
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(collected.unreadable.empty());
}

TEST_F(FolderWalkTest, WithoutSubfoldersOnlyTheFolderOwnFiles) {
    const FolderFiles collected = collectFolderFiles(top() + "/", false);
    EXPECT_EQ(collected.files,
              (std::vector<std::string>{top(".dot"), top("dangling"), top("link.txt"), top("z.txt")}));
}

TEST_F(FolderWalkTest, AFolderThatCannotBeReadIsNotedAndTheWalkGoesOn) {
    const FolderFiles missing = collectFolderFiles(dir.file("nothing"), true);
    EXPECT_TRUE(missing.files.empty());
    ASSERT_EQ(missing.unreadable.size(), 1u);
    EXPECT_EQ(missing.unreadable[0].path, dir.file("nothing"));
    EXPECT_EQ(missing.unreadable[0].error, ENOENT);

    fs::permissions(dir.path(), fs::perms::all);
    ASSERT_EQ(::chmod(top("a").c_str(), 0), 0);
    const bool noted = test::checkAsOrdinaryUser([&] {
        const FolderFiles collected = collectFolderFiles(top(), true);
        return collected.unreadable.size() == 1 && collected.unreadable[0].path == top("a") &&
               collected.unreadable[0].error == EACCES && collected.files.size() == 7 &&
               collected.files[0] == top(".hidden/h") && collected.files[1] == top("b/b1");
    });
    EXPECT_TRUE(noted);
}

}  // namespace
}  // namespace arkelon
