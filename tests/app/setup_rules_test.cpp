/*
 * Tests the installer and uninstaller rules over a temporary home and a staging folder that holds
 * every product file plus the starter vault. Install moves the staged files into the chosen
 * folder, writes entries into the desktop places and records everything in a manifest. Cleanup
 * later reads that manifest to take the entries away while keeping vaults. Cleanup and the
 * uninstaller first take the instance lock, which BusyLock refuses a set number of times, and
 * their waits go through a callback that only adds up the pauses. The last tests check the
 * uninstaller's smaller steps one at a time.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/installer_rules.h"
#include "app/uninstall_rules.h"
#include "core/ops/install_manifest.h"
#include "core/ports/desktop_caches.h"
#include "core/ports/instance_lock.h"
#include "core/store/vault_template.h"
#include "support/recording_scheduler.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Records the data home passed to each refresh, so tests can count the refreshes from install and
// from cleanup.
struct CountingCaches final : DesktopCaches {
    void refresh(const std::string& dataHome) override { refreshed.push_back(dataHome); }
    std::vector<std::string> refreshed;
};

// Held by another process for the first `busyTries` tries.
struct BusyLock final : InstanceLock {
    // With busy 3, tries 1 to 3 answer AlreadyHeld and the fourth answers Acquired. With 0, the
    // first try succeeds.
    explicit BusyLock(int busy) : busyTries(busy) {}
    LockResult acquire(std::string_view) override {
        ++tries;
        return tries > busyTries ? LockResult::Acquired : LockResult::AlreadyHeld;
    }
    int busyTries;
    int tries = 0;
};

// A private home with an unpacked package beside the installer.
class SetupWorld : public ::testing::Test {
protected:
    // Stages every product file with text naming it and writes the template bytes as arkelon.ddb,
    // so install finds a full package.
    void SetUp() override {
        fs::create_directories(home());
        for (const ProductFile& file : productFiles(0)) stage.write(file.name, "shipped " + file.name);
        const std::string vault(reinterpret_cast<const char*>(vaultTemplate().data()), vaultTemplate().size());
        stage.write("arkelon.ddb", vault);
    }
    std::string home() const { return dir.file("home"); }
    // Data home, config and desktop folders, each ending in a slash so file names can be appended
    // directly.
    DesktopPlaces places() const {
        return {dir.file("home/.local/share/"), dir.file("home/.config/"), dir.file("home/Desktop/")};
    }
    // The wait callback only adds each pause to waited, so retries cost no real time and their
    // total can still be checked.
    CleanupServices cleanupServices(InstanceLock& lock) {
        return {prompts, lock, caches, home(), places().dataHome, [this](std::chrono::milliseconds pause) {
                    waited += pause;
                }};
    }
    test::TempDir dir;
    test::TempDir stage;
    test::ScriptedPrompts prompts;
    CountingCaches caches;
    std::chrono::milliseconds waited{0};
};

TEST_F(SetupWorld, InstallsIntoTheDefaultFolderWithEntriesAndAManifest) {
    InstallerRules rules(stage.path(), home(), "Linux");
    // Without a choice, the location is .local/lib/arkelon/ under the home.
    EXPECT_EQ(rules.locationLine(), "Install Location: " + home() + "/.local/lib/arkelon/");
    EXPECT_EQ(rules.platformText(), "Optimized for Linux configuration on your PC. ");
    ASSERT_TRUE(rules.install(prompts, places(), caches));
    const std::string folder = home() + "/.local/lib/arkelon/";
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(fs::is_empty(stage.path())) << "the files are moved, not copied";
    // The manifest lists the files placed in the folder separately from each entry written outside
    // it.
    const auto manifest = readManifest(folder);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->inside.size(), productFiles(0).size());
    std::vector<std::string> outside;
    for (const std::string& path : manifest->outside) outside.push_back(fs::relative(path, home()).string());
    // Seven entries, in this order: two menu entries, the menu directory and menu file, the icon,
    // the vault type definition and the desktop shortcut.
    EXPECT_EQ(outside, (std::vector<std::string>{
                           ".local/share/applications/arkelon-arkelon.desktop",
                           ".local/share/applications/arkelon-uninstall.desktop",
                           ".local/share/desktop-directories/arkelon-arkelon.directory",
                           ".config/menus/applications-merged/arkelon-arkelon.menu",
                           ".local/share/icons/hicolor/128x128/apps/arkelon.png",
                           ".local/share/mime/packages/arkelon-vault.xml",
                           "Desktop/arkelon-arkelon.desktop",
                       }));
    for (const std::string& path : manifest->outside) EXPECT_TRUE(fs::exists(path)) << path;
    // The caches are refreshed once, for the data home.
    EXPECT_EQ(caches.refreshed, std::vector<std::string>{places().dataHome});
}

TEST_F(SetupWorld, WithoutTheDesktopBoxTheMenuStillGetsBothEntries) {
    InstallerRules rules(stage.path(), home(), "Linux");
    // Unchecking the desktop box drops only the desktop shortcut.
    rules.toggleDesktop();
    ASSERT_TRUE(rules.install(prompts, places(), caches));
    EXPECT_FALSE(fs::exists(places().desktop + "arkelon-arkelon.desktop"));
    EXPECT_TRUE(fs::exists(places().dataHome + "applications/arkelon-uninstall.desktop"));
}

TEST_F(SetupWorld, AMissingFileOrASecondRunFailsWithTheBoxAndLeavesTheInstallAlone) {
    InstallerRules first(stage.path(), home(), "Linux");
    ASSERT_TRUE(first.install(prompts, places(), caches));
    InstallerRules second(stage.path(), home(), "Linux");
    // The first install moved the staged files away, so the second finds the package incomplete
    // and its box names a missing file.
    EXPECT_FALSE(second.install(prompts, places(), caches));
    ASSERT_EQ(prompts.shown().size(), 1u);
    // Another install location would not help: the box says what is wrong.
    EXPECT_EQ(prompts.shown()[0].text,
              "Installation was not completed successfully.    \nThe files to install are not beside the installer "
              "(uninstall is missing.) - Arkelon may be installed already.    ");
    EXPECT_EQ(prompts.shown()[0].title, "Arkelon Installer");
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    // The failed second run leaves the first install's manifest readable.
    EXPECT_TRUE(readManifest(first.installFolder()));
}

TEST_F(SetupWorld, LaunchOpensTheStarterVaultBesideTheProgram) {
    InstallerRules rules(stage.path(), home(), "Linux");
    ASSERT_TRUE(rules.install(prompts, places(), caches));
    // Launch passes the installed starter vault while it exists, and nothing once it is gone.
    EXPECT_EQ(rules.launchArguments(), std::vector<std::string>{rules.installFolder() + "arkelon.ddb"});
    fs::remove(rules.installFolder() + "arkelon.ddb");
    EXPECT_TRUE(rules.launchArguments().empty());
}

TEST_F(SetupWorld, ChoosingRefusesRootAndHomeAndNestsIntoAFullFolder) {
    InstallerRules rules(stage.path(), home(), "Linux");
    const std::string before = rules.locationLine();
    // Each of these three paths is refused with a box, and the location line stays as it was. Only
    // the first box's text is checked.
    for (const std::string& refused : {std::string("/"), home(), home() + "/50%"}) {
        EXPECT_FALSE(rules.choose(refused, prompts)) << refused;
        EXPECT_EQ(rules.locationLine(), before);
    }
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[0].text,
              "Arkelon cannot be installed into the root folder or your home folder itself.    \n"
              "Please choose another Install Location.    ");
    dir.write("home/Documents/letter.txt", "mine");
    // A chosen folder that already holds files is not used directly: an Arkelon folder is nested
    // inside it.
    ASSERT_TRUE(rules.choose(home() + "/Documents", prompts));
    EXPECT_EQ(rules.locationLine(), "Install Location: " + home() + "/Documents/Arkelon/");
}

TEST_F(SetupWorld, AReinstallKeepsTheUsersVault) {
    // A vault already at the install path must survive the staged starter vault.
    dir.write("home/.local/lib/arkelon/arkelon.ddb", "items of the user");
    InstallerRules rules(stage.path(), home(), "Linux");
    ASSERT_TRUE(rules.install(prompts, places(), caches));
    EXPECT_EQ(dir.read("home/.local/lib/arkelon/arkelon.ddb"), "items of the user");
}

TEST_F(SetupWorld, CleanupRemovesTheInstallationAndSaysWhereVaultsWereKept) {
    InstallerRules rules(stage.path(), home(), "Linux");
    ASSERT_TRUE(rules.install(prompts, places(), caches));
    const std::string folder = rules.installFolder();
    const auto outside = readManifest(folder)->outside;
    dir.write("home/.local/lib/arkelon/mine.ddb", "my items");
    dir.write("home/.local/lib/arkelon/Sync 2025-01-01 01-01-01.log", "log");
    BusyLock lock(3);
    CleanupServices services = cleanupServices(lock);
    // Cleanup gets the install folder without its trailing slash.
    const CleanupResult result = runCleanup(folder.substr(0, folder.size() - 1), services);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.showDialog);
    EXPECT_EQ(result.text, "Arkelon has been removed from this computer.\nYour vaults were kept in " + folder);
    // BusyLock(3) makes cleanup try four times with waits in between, and those pauses add up to
    // at least 500 ms.
    EXPECT_EQ(lock.tries, 4);
    EXPECT_GE(waited, std::chrono::milliseconds(500));
    for (const std::string& path : outside) EXPECT_FALSE(fs::exists(path)) << path;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // The product files, the starter vault and the log are gone, and only the user's vault
    // remains.
    EXPECT_EQ(left, std::vector<std::string>{"mine.ddb"});
    EXPECT_TRUE(prompts.shown().empty());
    // One refresh came from the install and one from cleanup.
    EXPECT_EQ(caches.refreshed.size(), 2u);
}

TEST_F(SetupWorld, CleanupTakesAwayTheFoldersTheInstallationMadeAndNoOthers) {
    // A file of another program is in the applications folder before install, so that folder
    // existed already.
    dir.write("home/.local/share/applications/someone-else.desktop", "theirs");
    InstallerRules rules(stage.path(), home(), "Linux");
    ASSERT_TRUE(rules.install(prompts, places(), caches));
    const std::string folder = rules.installFolder();
    BusyLock lock(0);
    CleanupServices services = cleanupServices(lock);
    ASSERT_EQ(runCleanup(folder.substr(0, folder.size() - 1), services).exitCode, 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(home()))
        left.push_back(entry.path().string().substr(home().size()));
    std::sort(left.begin(), left.end());
    // Only the folders holding the other program's file are left. Every folder the install created
    // is gone, the install folder included.
    EXPECT_EQ(left, (std::vector<std::string>{"/.local", "/.local/share", "/.local/share/applications",
                                              "/.local/share/applications/someone-else.desktop"}));
}

TEST_F(SetupWorld, CleanupRefusalsLeaveEverything) {
    dir.write("home/letter.txt", "mine");
    dir.write("home/other/file.txt", "mine too");
    BusyLock lock(0);
    CleanupServices services = cleanupServices(lock);
    // The home, root and a folder holding unrelated files are each refused with exit code 1 and an
    // error box, and no closing dialog is shown.
    for (const std::string& parameter : {home(), std::string("/"), home() + "/other"}) {
        const CleanupResult result = runCleanup(parameter, services);
        EXPECT_EQ(result.exitCode, 1) << parameter;
        EXPECT_FALSE(result.showDialog);
    }
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_TRUE(prompts.shown()[0].text.starts_with("Arkelon was not removed from " + home() + "/    \n"));
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    EXPECT_EQ(dir.read("home/letter.txt"), "mine");
    EXPECT_EQ(dir.read("home/other/file.txt"), "mine too");
    // Nothing was removed, so the caches were never refreshed.
    EXPECT_TRUE(caches.refreshed.empty());
}

TEST_F(SetupWorld, CleanupWithoutFolderOnlyHintsAndARunningArkelonStopsIt) {
    BusyLock free(0);
    CleanupServices hint = cleanupServices(free);
    // An empty folder argument only shows a hint and exits 0, before the lock is tried at all.
    const CleanupResult hinted = runCleanup("", hint);
    EXPECT_EQ(hinted.exitCode, 0);
    EXPECT_FALSE(hinted.showDialog);
    EXPECT_EQ(free.tries, 0);

    // With a lock that stays held for 1000 tries, cleanup gives up, exits 1 and asks for Arkelon
    // Service to be closed.
    BusyLock running(1000);
    CleanupServices busy = cleanupServices(running);
    const CleanupResult stopped = runCleanup(home() + "/.local/lib/arkelon", busy);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Please use Uninstall Arkelon in the applications menu to uninstall Arkelon.    ",
                                                         "Please close Arkelon Service first and then try again.   "}));
    EXPECT_EQ(prompts.shown()[1].title, "Arkelon");
    EXPECT_LT(running.tries, 1000) << "it gives up after a few seconds";
}

TEST(Uninstaller, ARunningArkelonStopsItBeforeAnythingChanges) {
    test::ScriptedPrompts prompts;
    // BusyLock(1) is held on the first claim and free on the second, so the first call refuses
    // with a box and the second succeeds.
    BusyLock running(1);
    EXPECT_FALSE(claimForUninstall(running, prompts));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Please close Arkelon first and then try again.    "});
    EXPECT_EQ(prompts.shown()[0].title, "Arkelon Uninstaller");
    EXPECT_TRUE(claimForUninstall(running, prompts));
}

TEST(Uninstaller, RemovesOnlyThisInstallationsTask) {
    test::RecordingScheduler scheduler;
    scheduler.scheduled = true;
    scheduler.program = "/other/Arkelon";
    scheduler.taskFile = "/other/task.ini";
    scheduler.daemon = false;
    // The task's program lies under /other, not /mine, so only the second call removes it, even
    // though the daemon is stopped.
    removeScheduledTask(scheduler, "/mine");
    EXPECT_TRUE(scheduler.scheduled);
    removeScheduledTask(scheduler, "/other");
    EXPECT_FALSE(scheduler.scheduled) << "removed although the daemon is stopped";
}

TEST(Uninstaller, StatusSequences) {
    std::vector<std::string> uninstall, install;
    // Steps 0 to 99 are sampled, and steps that return empty text are skipped, leaving each
    // sequence of texts in order.
    for (int step = 0; step < 100; ++step) {
        if (const std::string text = uninstallStatus(step); !text.empty()) uninstall.push_back(text);
        if (const std::string text = installStatus(step); !text.empty()) install.push_back(text);
    }
    EXPECT_EQ(uninstall, (std::vector<std::string>{"Status: Gathering Data...", "Status: Removing Files...",
                                                   "Status: Removing Tasks...", "Status: Updating Registry...",
                                                   "Status: Finalizing Uninstall..."}));
    EXPECT_EQ(install, (std::vector<std::string>{"Status: Gathering Data...", "Status: Verifyting Setup...",
                                                 "Status: Copying Files...", "Status: Finalizing Install..."}));
}

TEST(Uninstaller, CleanupCopyRunsFromAPrivateFolderAndRemovesItself) {
    test::TempDir program;
    test::TempDir temp;
    program.write("delete", "cleanup program bytes");
    // Each call makes a new folder under temp whose name starts with arkelon-uninstall., holding
    // the delete program copied as uninstall. The two calls therefore return different paths.
    const auto first = copyCleanupProgram(program.path(), temp.path());
    const auto second = copyCleanupProgram(program.path(), temp.path());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(fs::path(*first).parent_path().filename().string().starts_with("arkelon-uninstall."));
    EXPECT_EQ(fs::path(*first).filename(), "uninstall");
    struct stat folder {}, copy {};
    ASSERT_EQ(::stat(fs::path(*first).parent_path().c_str(), &folder), 0);
    ASSERT_EQ(::stat(first->c_str(), &copy), 0);
    // The folder and the copy are both readable, writable and runnable by their owner only.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(copy.st_mode & 0777, 0700u);
    EXPECT_EQ(temp.read(fs::relative(*first, temp.path()).string()), "cleanup program bytes");

    // Removing the private copy takes its folder with it, but the original program passed the same
    // way is left in place.
    removeOwnCopy(*first);
    EXPECT_FALSE(fs::exists(fs::path(*first).parent_path()));
    removeOwnCopy(program.file("delete"));
    EXPECT_TRUE(fs::exists(program.file("delete"))) << "only a private copy removes itself";
    // A program folder without the delete file yields no copy.
    EXPECT_FALSE(copyCleanupProgram(temp.file("nowhere"), temp.path()));
}

}  // namespace
}  // namespace arkelon
