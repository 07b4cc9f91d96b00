#include "core/settings/program_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace arkelon {
namespace {

TEST(ProgramFolders, DerivesWorkFoldersFromExecutable) {
    const ProgramFolders folders("/opt/arkelon/Arkelon");
    EXPECT_EQ(folders.program(), "/opt/arkelon/");
    EXPECT_EQ(folders.temp(), "/opt/arkelon/Temp/");
    EXPECT_EQ(folders.backup(), "/opt/arkelon/Backup/");
    EXPECT_EQ(folders.share(), "/opt/arkelon/Share/");
    EXPECT_EQ(folders.edit(), "/opt/arkelon/Edit/");
    EXPECT_EQ(folders.file("talk.ini"), "/opt/arkelon/talk.ini");
    EXPECT_EQ(folders.root(), "/");
    EXPECT_EQ(ProgramFolders("/Arkelon").program(), "/");
}

TEST(EmptyFolder, DeletesFilesEvenReadOnlyAndLeavesSubfolders) {
    test::TempDir dir;
    dir.write("a.txt", "a");
    dir.write("b.zip", "b");
    std::filesystem::permissions(dir.file("b.zip"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/inner.txt", "c");

    emptyFolder(dir.path());

    EXPECT_FALSE(std::filesystem::exists(dir.file("a.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.zip")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("sub/inner.txt")));
}

TEST(EmptyFolder, RemovesLinksAsLinksAndLeavesWhatTheyPointAtAlone) {
    namespace fs = std::filesystem;
    test::TempDir elsewhere;
    elsewhere.write("private.txt", "someone's own");
    fs::permissions(elsewhere.file("private.txt"), fs::perms::owner_read);
    fs::create_directory(elsewhere.file("folder"));
    elsewhere.write("folder/inside.txt", "inside");
    test::TempDir work;
    fs::create_symlink(elsewhere.file("private.txt"), work.file("to-file"));
    fs::create_symlink(elsewhere.file("folder"), work.file("to-folder"));
    fs::create_symlink(elsewhere.file("gone"), work.file("dangling"));

    emptyFolder(work.path());

    EXPECT_TRUE(fs::is_empty(work.path()));
    EXPECT_EQ(fs::status(elsewhere.file("private.txt")).permissions(), fs::perms::owner_read);
    EXPECT_EQ(elsewhere.read("private.txt"), "someone's own");
    EXPECT_EQ(elsewhere.read("folder/inside.txt"), "inside");
}

TEST(EmptyFolder, MissingFolderIsIgnored) {
    test::TempDir dir;
    emptyFolder(dir.file("nowhere"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

}  // namespace
}  // namespace arkelon
