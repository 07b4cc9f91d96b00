/*
 * Checks where ProgramFolders puts files and folders. A writable program folder holds every state
 * file and subfolder beside the program. A read-only one sends settings to the user's config
 * folder, data and its subfolders to the data folder, and Temp to the cache folder, while shipped
 * files stay with the program. The user folders come from HOME and the XDG variables. Further
 * tests probe writability as an ordinary user, check that ensureStateFolders makes folders only
 * when per-user, and check that emptyFolder removes files and links but leaves subfolders and link
 * targets alone.
 */
#include "core/settings/program_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_run.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

// Fixed user folders, so placement can be checked without reading the environment; each ends in a
// slash, and the expected paths below are these strings with a name appended.
const UserFolders kUser{"/home/u/.config/arkelon/", "/home/u/.local/share/arkelon/", "/home/u/.cache/arkelon/"};

TEST(ProgramFolders, WritableProgramFolderHoldsAllState) {
    // The program folder is the directory part of the program path with its trailing slash, so
    // "/opt/arkelon/Arkelon" gives "/opt/arkelon/".
    const ProgramFolders folders("/opt/arkelon/Arkelon", true, kUser);
    EXPECT_FALSE(folders.perUser());
    EXPECT_EQ(folders.program(), "/opt/arkelon/");
    EXPECT_EQ(folders.temp(), "/opt/arkelon/Temp/");
    EXPECT_EQ(folders.backup(), "/opt/arkelon/Backup/");
    EXPECT_EQ(folders.share(), "/opt/arkelon/Share/");
    EXPECT_EQ(folders.edit(), "/opt/arkelon/Edit/");
    EXPECT_EQ(folders.file("talk.ini"), "/opt/arkelon/talk.ini");
    EXPECT_EQ(folders.root(), "/");
    EXPECT_EQ(folders.dataFile("Sync 1.log"), "/opt/arkelon/Sync 1.log");
    EXPECT_EQ(folders.shipped("arkelon.png"), "/opt/arkelon/arkelon.png");
    // A program at the top level still yields a folder that ends in exactly one slash, "/".
    EXPECT_EQ(ProgramFolders("/Arkelon", true, kUser).program(), "/");
}

TEST(ProgramFolders, ReadOnlyProgramFolderKeepsStateInTheUsersFolders) {
    // The same path with the writable flag false switches every state location to the user
    // folders.
    const ProgramFolders folders("/usr/lib/arkelon/Arkelon", false, kUser);
    EXPECT_TRUE(folders.perUser());
    EXPECT_EQ(folders.program(), "/usr/lib/arkelon/");
    // Files shipped with the program are still looked up beside it, even when state is kept per
    // user.
    EXPECT_EQ(folders.shipped("arkelon.png"), "/usr/lib/arkelon/arkelon.png");
    // Settings files go to the config folder, while data files and the Backup, Share and Edit
    // folders go to the data folder.
    EXPECT_EQ(folders.file("talk.ini"), "/home/u/.config/arkelon/talk.ini");
    EXPECT_EQ(folders.dataFile("note.dat"), "/home/u/.local/share/arkelon/note.dat");
    EXPECT_EQ(folders.backup(), "/home/u/.local/share/arkelon/Backup/");
    EXPECT_EQ(folders.share(), "/home/u/.local/share/arkelon/Share/");
    EXPECT_EQ(folders.edit(), "/home/u/.local/share/arkelon/Edit/");
    // Temp alone goes under the cache folder.
    EXPECT_EQ(folders.temp(), "/home/u/.cache/arkelon/Temp/");
}

TEST(ProgramFolders, UserFoldersFollowTheBaseDirectoryRules) {
    struct Case {
        const char* config;
        const char* data;
        const char* cache;
        UserFolders expected;
    };
    // Unset variables give the defaults under HOME; "/d/" with its own slash gains no second one;
    // relative and empty values fall back to the HOME defaults, as unset ones do.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, {"/h/.config/arkelon/", "/h/.local/share/arkelon/", "/h/.cache/arkelon/"}},
        {"/c", "/d/", "/k", {"/c/arkelon/", "/d/arkelon/", "/k/arkelon/"}},
        // Relative values are not to be used.
        {"rel", "", "./k", {"/h/.config/arkelon/", "/h/.local/share/arkelon/", "/h/.cache/arkelon/"}},
    };
    for (const Case& c : cases) {
        test::ScopedEnvironment environment;
        environment.set("HOME", "/h");
        // A null case entry becomes nullopt, so the variable is set to no value and the HOME
        // default should apply.
        environment.set("XDG_CONFIG_HOME", c.config ? std::optional<std::string>(c.config) : std::nullopt);
        environment.set("XDG_DATA_HOME", c.data ? std::optional<std::string>(c.data) : std::nullopt);
        environment.set("XDG_CACHE_HOME", c.cache ? std::optional<std::string>(c.cache) : std::nullopt);
        const UserFolders user = userFoldersFromEnvironment();
        EXPECT_EQ(user.config, c.expected.config);
        EXPECT_EQ(user.data, c.expected.data);
        EXPECT_EQ(user.cache, c.expected.cache);
    }
}

TEST(ProgramFolders, ProbesWhetherTheUserMayWriteTheProgramFolder) {
    namespace fs = std::filesystem;
    test::TempDir shared;
    const std::string open = shared.file("open");
    const std::string closed = shared.file("closed");
    fs::create_directory(open);
    fs::create_directory(closed);
    // The surrounding folder is opened to everyone, so an ordinary user can reach both subfolders.
    fs::permissions(shared.path(), fs::perms::all);
    fs::permissions(open, fs::perms::all);
    // The closed folder lets group and others read and enter but not write.
    fs::permissions(closed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // Root may write anywhere: the closed folder is tried as an ordinary user.
    EXPECT_TRUE(test::checkAsOrdinaryUser([&] { return !ProgramFolders(open + "/Arkelon").perUser(); }));
    // Built from a path alone, ProgramFolders probes the folder itself; the closed folder is not
    // writable for an ordinary user, so state moves per user.
    EXPECT_TRUE(test::checkAsOrdinaryUser([&] { return ProgramFolders(closed + "/Arkelon").perUser(); }));
}

TEST(ProgramFolders, PerUserStateFoldersAreMadeOnlyWhenPerUser) {
    test::TempDir home;
    const UserFolders user{home.file("c/arkelon/"), home.file("d/arkelon/"), home.file("k/arkelon/")};
    // With a writable program folder, nothing is created under the user folders, and the call
    // still reports success.
    EXPECT_TRUE(ensureStateFolders(ProgramFolders(home.file("p/Arkelon"), true, user)));
    EXPECT_FALSE(std::filesystem::exists(home.file("c")));
    // When per user, the config and data folders are created, including their missing parents.
    EXPECT_TRUE(ensureStateFolders(ProgramFolders(home.file("p/Arkelon"), false, user)));
    EXPECT_TRUE(std::filesystem::is_directory(user.config));
    EXPECT_TRUE(std::filesystem::is_directory(user.data));
}

TEST(EmptyFolder, DeletesFilesEvenReadOnlyAndLeavesSubfolders) {
    test::TempDir dir;
    dir.write("a.txt", "a");
    dir.write("b.zip", "b");
    // The read-only file shows that emptyFolder deletes files even without write permission on
    // them.
    std::filesystem::permissions(dir.file("b.zip"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(dir.file("sub"));
    dir.write("sub/inner.txt", "c");

    emptyFolder(dir.path());

    EXPECT_FALSE(std::filesystem::exists(dir.file("a.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.zip")));
    // Files inside a subfolder survive, so the emptying does not recurse.
    EXPECT_TRUE(std::filesystem::exists(dir.file("sub/inner.txt")));
}

TEST(EmptyFolder, RemovesLinksAsLinksAndLeavesWhatTheyPointAtAlone) {
    namespace fs = std::filesystem;
    test::TempDir elsewhere;
    elsewhere.write("private.txt", "someone's own");
    // The target is made read-only, so any permission change made through the link would show in
    // the check below.
    fs::permissions(elsewhere.file("private.txt"), fs::perms::owner_read);
    fs::create_directory(elsewhere.file("folder"));
    elsewhere.write("folder/inside.txt", "inside");
    test::TempDir work;
    fs::create_symlink(elsewhere.file("private.txt"), work.file("to-file"));
    fs::create_symlink(elsewhere.file("folder"), work.file("to-folder"));
    // A dangling link whose target never existed must be removable too.
    fs::create_symlink(elsewhere.file("gone"), work.file("dangling"));

    emptyFolder(work.path());

    EXPECT_TRUE(fs::is_empty(work.path()));
    // Unchanged permissions and contents show that each link was removed as a link and its target
    // was left untouched.
    EXPECT_EQ(fs::status(elsewhere.file("private.txt")).permissions(), fs::perms::owner_read);
    EXPECT_EQ(elsewhere.read("private.txt"), "someone's own");
    EXPECT_EQ(elsewhere.read("folder/inside.txt"), "inside");
}

TEST(EmptyFolder, MissingFolderIsIgnored) {
    test::TempDir dir;
    // A folder that does not exist causes no failure and is not created.
    emptyFolder(dir.file("nowhere"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

}  // namespace
}  // namespace arkelon
