/*
 * Tests the install and uninstall operations. They cover which folder a chosen path turns into and
 * which paths are refused, when cleanup may take a folder, how a manifest survives writing and
 * reading and drops entries that point outside, how product files are moved with earlier moves
 * undone after a failure, and a move across file systems. They also check that removing an
 * installation keeps the user's vaults and never follows links. Every test works under a fresh
 * TempDir, so nothing outside it is touched apart from the one /dev/shm folder the cross-device
 * test makes and removes.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ops/install_folder.h"
#include "core/ops/install_manifest.h"
#include "core/ops/install_move.h"
#include "core/ops/install_removal.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Marks a folder as an earlier installation by writing a manifest that lists one inside entry and
// no outside paths. The folder path is passed with a trailing slash, and 0 means the write
// succeeded.
void writeManifestFor(const test::TempDir& dir, const std::string& folder) {
    fs::create_directories(dir.file(folder));
    ASSERT_EQ(writeManifest(dir.file(folder) + "/", {{"Arkelon"}, {}}), 0);
}

TEST(InstallFolder, ChoiceNeverTakesOverAFolderOfTheUsersFiles) {
    test::TempDir dir;
    const std::string home = dir.file("home");
    fs::create_directories(home);
    fs::create_directories(dir.file("empty"));
    dir.write("documents/letter.txt", "mine");
    writeManifestFor(dir, "earlier");
    dir.write("earlier/notes.txt", "kept by the earlier install");
    dir.write("crowded/a.txt", "a");
    dir.write("crowded/Arkelon/b.txt", "b");
    // Each case pairs a path the user picks with the folder expected back, always ending in a
    // slash.
    struct Case {
        std::string chosen;
        std::string folder;  // empty when refused
    };
    // A missing or empty folder is taken as it is. A folder holding the user's files gets the
    // program's own subfolder inside it. A folder with a manifest is reused even though it holds
    // other files. A crowded folder that already has an entry of that subfolder name is refused.
    // Root and the home folder are refused in every spelling, including one that climbs out of the
    // temporary folder and back in. Names containing '%' or a line break are refused, and so are
    // relative paths.
    const std::vector<Case> cases = {
        {dir.file("missing"), dir.file("missing") + "/"},
        {dir.file("empty"), dir.file("empty") + "/"},
        {dir.file("documents"), dir.file("documents") + "/Arkelon/"},
        {dir.file("earlier/"), dir.file("earlier") + "/"},
        {dir.file("crowded"), ""},
        {"/", ""},
        {home, ""},
        {home + "/./", ""},
        {dir.file("documents/../../") + fs::path(dir.path()).parent_path().filename().string() + "/home", ""},
        {dir.file("50%"), ""},
        {dir.file("line\nbreak"), ""},
        {"relative/folder", ""},
    };
    for (const Case& c : cases) {
        const FolderChoice choice = installFolderFor(c.chosen, home);
        EXPECT_EQ(choice.folder, c.folder) << c.chosen;
        // A refusal text is given exactly when no folder is given, never both and never neither.
        EXPECT_EQ(choice.refusal.empty(), !c.folder.empty()) << c.chosen;
    }
    // The default is built from the home path alone and ends in a slash.
    EXPECT_EQ(defaultInstallFolder("/home/u"), "/home/u/.local/lib/arkelon/");
}

TEST(InstallFolder, CleanupOnlyTakesAnInstallationOfTheUsers) {
    test::TempDir dir;
    const std::string home = dir.file("home");
    writeManifestFor(dir, "home");  // even a manifest does not make the home folder removable
    // Only this folder holds a manifest outside home, so it is the only one cleanup may take.
    writeManifestFor(dir, "installed");
    fs::create_directories(dir.file("plain"));
    // The link leads to a real installation, so this checks that cleanup refuses the link itself
    // rather than following it.
    fs::create_symlink(dir.file("installed"), dir.file("link"));
    // An empty refusal means cleanup may proceed, and a trailing slash makes no difference.
    EXPECT_EQ(cleanupRefusal(dir.file("installed"), home), "");
    EXPECT_EQ(cleanupRefusal(dir.file("installed") + "/", home), "");
    // Refused: home with or without a slash, root, a folder with no manifest, a link to an
    // installation in both spellings, a path that does not exist, and a relative path.
    for (const std::string& refused :
         {home, home + "/", std::string("/"), dir.file("plain"), dir.file("link"), dir.file("link") + "/",
          dir.file("nothing"), std::string("relative")})
        EXPECT_NE(cleanupRefusal(refused, home), "") << refused;
}

TEST(InstallFolder, CleanupRefusesAnotherUsersInstallation) {
    // The folder must belong to root while the check runs as someone else, which needs root to set
    // up.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
    test::TempDir dir;
    writeManifestFor(dir, "installed");
    // The folder and its parent are opened to everyone, so ownership and not access is what makes
    // cleanup refuse. The home "/nonexistent" keeps the home-folder rule out of play.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir.file("installed"), fs::perms::all);
    const std::string folder = dir.file("installed");
    EXPECT_TRUE(test::checkAsOrdinaryUser([&] { return !cleanupRefusal(folder, "/nonexistent").empty(); }));
}

TEST(InstallManifest, RoundTripsAndDropsWhatCouldReachOutside) {
    // An outside path containing a space checks that whole lines survive the round trip.
    const InstallManifest manifest{{"Arkelon", "arkelon.ddb"}, {"/h/.local/share/applications/a b.desktop"}};
    const auto parsed = parseManifest(manifestText(manifest));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->inside, manifest.inside);
    EXPECT_EQ(parsed->outside, manifest.outside);

    // Inside names holding "..", a slash or only ".." are dropped. Outside paths that are relative
    // or contain ".." are dropped too. Of eight entries only "ok" and "/fine" remain.
    const auto hostile = parseManifest(
        "Arkelon installation\nfile ../x\nfile a/b\nfile ..\nfile ok\noutside rel/x\noutside /a/../b\noutside /fine\n");
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->inside, std::vector<std::string>{"ok"});
    EXPECT_EQ(hostile->outside, std::vector<std::string>{"/fine"});
    // Without the leading header line the text is not a manifest at all.
    EXPECT_FALSE(parseManifest("file Arkelon\n"));
}

class MoveProductFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Each file's content names the file, so a read after a move shows where the bytes came
        // from.
        for (const char* name : {"uninstall", "Arkelon", "arkelon.ddb"}) source.write(name, std::string("shipped ") + name);
        // An unusual mode, so the move test can see that the mode was carried along and not reset.
        fs::permissions(source.file("Arkelon"), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);
    }
    // The flag on arkelon.ddb marks the file whose existing copy at the target is kept, as
    // AnExistingVaultIsKeptAndIsNoFailure shows.
    const std::vector<ProductFile> files{{"uninstall"}, {"Arkelon"}, {"arkelon.ddb", true}};
    test::TempDir source;
    test::TempDir target;
};

TEST_F(MoveProductFiles, MovesEverythingKeepingModes) {
    // The nested folders a/b do not exist yet and are made by the move.
    const std::string folder = target.file("a/b") + "/";
    const MoveOutcome moved = moveProductFiles(source.path(), folder, files);
    EXPECT_EQ(moved.failures, 0) << moved.reason;
    EXPECT_EQ(moved.placed, (std::vector<std::string>{"uninstall", "Arkelon", "arkelon.ddb"}));
    EXPECT_TRUE(fs::is_empty(source.path()));
    EXPECT_EQ(target.read("a/b/Arkelon"), "shipped Arkelon");
    EXPECT_EQ(fs::status(folder + "Arkelon").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);
    // The second run from the same folder finds nothing and changes nothing.
    EXPECT_EQ(moveProductFiles(source.path(), folder, files).failures, 2);
    // The failed second run left the first run's files in place.
    EXPECT_EQ(target.read("a/b/uninstall"), "shipped uninstall");
}

TEST_F(MoveProductFiles, AMissingSourceMovesNothing) {
    fs::remove(source.file("Arkelon"));
    const MoveOutcome moved = moveProductFiles(source.path(), target.file("t") + "/", files);
    // Only the missing program file counts, and the files before it are not left moved.
    EXPECT_EQ(moved.failures, 1);
    EXPECT_EQ(source.read("uninstall"), "shipped uninstall");
    EXPECT_FALSE(fs::exists(target.file("t"))) << "the folder made for the move is taken away again";
}

TEST_F(MoveProductFiles, AFailedMoveBringsTheEarlierOnesBack) {
    // A folder where a file is to go makes that one move fail.
    fs::create_directories(target.file("t/Arkelon/inside"));
    const MoveOutcome moved = moveProductFiles(source.path(), target.file("t") + "/", files);
    // A folder standing where a file should go makes that move fail.
    EXPECT_GT(moved.failures, 0);
    // The reason text names the file that could not be placed.
    EXPECT_NE(moved.reason.find("Arkelon"), std::string::npos) << moved.reason;
    // Files moved before the failure are back in the source with their shipped content.
    for (const char* name : {"uninstall", "Arkelon", "arkelon.ddb"})
        EXPECT_EQ(source.read(name), std::string("shipped ") + name);
    EXPECT_FALSE(fs::exists(target.file("t/uninstall")));
}

TEST_F(MoveProductFiles, AnExistingVaultIsKeptAndIsNoFailure) {
    target.write("arkelon.ddb", "the user's items");
    const MoveOutcome moved = moveProductFiles(source.path(), target.path(), files);
    EXPECT_EQ(moved.failures, 0);
    EXPECT_EQ(target.read("arkelon.ddb"), "the user's items");
    // The shipped vault is not moved and stays in the source.
    EXPECT_EQ(source.read("arkelon.ddb"), "shipped arkelon.ddb");
}

TEST(MoveFile, AcrossFileSystemsCopiesModeAndContent) {
    test::TempDir here;
    struct stat a {}, b {};
    // Skips unless /dev/shm and the temporary folder sit on different devices, so rename cannot do
    // the move.
    if (::stat(here.path().c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
    // mkdtemp replaces the XXXXXX in place and returns null on failure.
    char pattern[] = "/dev/shm/arkelon-move-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    const std::string from = std::string(pattern) + "/prog";
    {
        test::TempDir writer;
        writer.write("prog", std::string(200000, 'x'));
        fs::copy_file(writer.file("prog"), from);
    }
    // The mode is set after the copy so the check below sees moveFile carry it, not copy_file.
    fs::permissions(from, fs::perms::owner_all | fs::perms::group_exec);
    // Zero means success, and the source must be gone afterwards as with a real move.
    EXPECT_EQ(moveFile(from, here.file("prog")), 0);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(here.read("prog"), std::string(200000, 'x'));
    EXPECT_EQ(fs::status(here.file("prog")).permissions(), fs::perms::owner_all | fs::perms::group_exec);
    // /dev/shm lies outside any TempDir, so its folder is removed by hand.
    fs::remove_all(pattern);
}

class RemoveInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        // Three program files listed in the manifest, plus arkelon.ddb holding exactly the starter
        // bytes.
        for (const char* name : {"Arkelon", "uninstall", "arkelon.png"}) dir.write(name, "program");
        dir.write("arkelon.ddb", starter);
        // A vault whose content differs from the starter bytes, so it is one the user has used.
        dir.write("mine.ddb", "a vault with items");
        // Holds the starter bytes under another name and extension.
        dir.write("starter copy.ddbs", starter);
        for (const char* name : {"Arkelon.ini", "talk.ini", "task.ini", "Sync 2024-01-01 10-00-00.log", "memo.dat"})
            dir.write(name, "data");
        dir.write("Temp/work.txt", "w");
        dir.write("Backup/deep/inner/old.ddb", "a backed-up vault");
        dir.write("Share/report.htm", "r");
        fs::create_directories(dir.file("Edit"));
        elsewhere.write("precious/keep.txt", "not ours");
        // Links in Edit and Temp lead to a folder outside the installation whose content must
        // survive.
        fs::create_symlink(elsewhere.file("precious"), dir.file("Edit/link"));
        fs::create_symlink(elsewhere.file("precious"), dir.file("Temp/link-to-folder"));
        ASSERT_EQ(writeManifest(dir.path(), manifest), 0);
    }
    const std::string starter = "starter vault bytes";
    const InstallManifest manifest{{"Arkelon", "uninstall", "arkelon.png", "arkelon.ddb"}, {}};
    test::TempDir dir;
    test::TempDir elsewhere;
};

TEST_F(RemoveInstallation, TakesProgramAndDataKeepsVaultsAndNeverFollowsLinks) {
    // The starter bytes are passed so removal can tell an untouched starter vault from one holding
    // the user's items.
    const auto bytes = std::span(reinterpret_cast<const unsigned char*>(starter.data()), starter.size());
    const RemovalOutcome removed = removeInstallation(dir.path(), manifest, bytes);
    // Only vaults whose bytes differ from the starter are kept, including one three folders deep,
    // listed in sorted order.
    EXPECT_EQ(removed.keptVaults, (std::vector<std::string>{dir.file("Backup/deep/inner/old.ddb"),
                                                            dir.file("mine.ddb")}));
    // The folder stays because kept vaults are still inside it.
    EXPECT_FALSE(removed.folderRemoved);
    std::vector<std::string> left;
    // Every entry left under the folder, as relative paths, sorted so the comparison does not
    // depend on walk order.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        left.push_back(fs::relative(entry.path(), dir.path()).string());
    std::sort(left.begin(), left.end());
    // Program files, the starter vault and its copy, the ini, log and dat files, Temp, Share and
    // Edit are all gone. Only the kept vaults and their parent folders remain.
    EXPECT_EQ(left, (std::vector<std::string>{"Backup", "Backup/deep", "Backup/deep/inner", "Backup/deep/inner/old.ddb",
                                              "mine.ddb"}));
    // The links were removed without their target being entered.
    EXPECT_EQ(elsewhere.read("precious/keep.txt"), "not ours");
}

TEST_F(RemoveInstallation, AFolderOfOnlyOurFilesGoesAway) {
    // With both user vaults gone, nothing needs keeping.
    fs::remove(dir.file("mine.ddb"));
    fs::remove_all(dir.file("Backup"));
    const auto bytes = std::span(reinterpret_cast<const unsigned char*>(starter.data()), starter.size());
    const RemovalOutcome removed = removeInstallation(dir.path(), manifest, bytes);
    EXPECT_TRUE(removed.keptVaults.empty());
    EXPECT_TRUE(removed.folderRemoved);
    EXPECT_EQ(elsewhere.read("precious/keep.txt"), "not ours");
}

TEST_F(RemoveInstallation, AUsersOwnFileKeepsTheFolder) {
    // A file that is neither listed in the manifest nor a vault.
    dir.write("letter.txt", "mine");
    const auto bytes = std::span(reinterpret_cast<const unsigned char*>(starter.data()), starter.size());
    EXPECT_FALSE(removeInstallation(dir.path(), manifest, bytes).folderRemoved);
    // The unknown file is not removed, and it alone keeps the folder.
    EXPECT_EQ(dir.read("letter.txt"), "mine");
}

}  // namespace
}  // namespace arkelon
