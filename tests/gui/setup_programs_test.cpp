// An installation for real in a private home: the menu entries checked by the desktop's own
// validator and started by GLib, the vault types seen by GIO, then the cleanup leaving only
// the user's vaults behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "app/installer_rules.h"
#include "app/uninstall_rules.h"
#include "core/ops/install_manifest.h"
#include "platform/linux/desktop_cache_tools.h"
#include "platform/linux/flock_instance_lock.h"
#include "support/program_run.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Records its working folder and arguments, one a line, for the launch checks.
constexpr const char* kStandIn = "#!/bin/sh\n{ pwd; printf '%s\\n' \"$0\" \"$@\"; } > \"$ARKELON_TEST_RECORD.tmp\"\n"
                                 "mv \"$ARKELON_TEST_RECORD.tmp\" \"$ARKELON_TEST_RECORD\"\n";

// The program's full path; empty when it is not installed.
std::string onPath(const std::string& program) {
    // `command -v` prints the resolved path on its first line and exits non-zero when nothing is
    // found, so any failure gives the empty string that callers treat as not installed.
    const test::ProgramRun run = test::runProgram("/bin/sh", {"-c", "command -v " + program}, "/");
    return run.status == 0 ? run.out.substr(0, run.out.find('\n')) : std::string();
}

class SetupPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp also skips the test body, so no install is attempted without the
        // tools that check it.
        for (const char* tool : {"desktop-file-validate", "gio", "update-mime-database", "update-desktop-database"})
            if (onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed (scripts/install-deps)";
        fs::create_directories(home());
        const std::string build = ARKELON_BUILD_DIR;
        // The test later copies arkelon.ddb out of the install folder, so the installer must have
        // copied this template there.
        fs::copy_file(build + "/setup/delete", stage.file("delete"));
        fs::copy_file(build + "/arkelon.png", stage.file("arkelon.png"));
        fs::copy_file(build + "/arkelon.ddb", stage.file("arkelon.ddb"));
        // The three programs are replaced by kStandIn and made executable, so launching a menu
        // entry only records its folder and argv instead of starting a real program.
        for (const char* name : {"Arkelon", "uninstall", "arkelon-cli"}) {
            stage.write(name, kStandIn);
            fs::permissions(stage.file(name), fs::perms::owner_all);
        }
    }
    std::string home() const { return dir.file("home"); }
    // Field order is data home, config home, desktop; each ends in a slash because callers append
    // names such as "applications/..." directly.
    DesktopPlaces places() const { return {home() + "/data/", home() + "/config/", home() + "/Desktop/"}; }
    std::vector<test::EnvironmentChange> environment() const {
        return {{"HOME", home()},
                {"XDG_DATA_HOME", places().dataHome},
                {"XDG_CONFIG_HOME", places().configHome},
                {"XDG_DATA_DIRS", "/usr/share"},
                {"ARKELON_TEST_RECORD", dir.file("record")},
                {"LANG", "C.UTF-8"}};
    }
    std::string contentType(const std::string& file) const {
        const test::ProgramRun run = test::runProgram(onPath("gio"), {"info", "-a", "standard::content-type", file}, "/",
                                                      environment());
        // The prefix "standard::content-type: " is 24 characters, so from a line "
        // standard::content-type: application/x-arkelon-vault" the value runs from at + 24 up to
        // the newline.
        const size_t at = run.out.find("standard::content-type: ");
        // When no such line exists, gio's error text is returned, so a failed expectation shows
        // why.
        return at == std::string::npos ? run.err : run.out.substr(at + 24, run.out.find('\n', at) - at - 24);
    }
    // What a launched entry recorded: its folder, then its argv.
    std::vector<std::string> launch(const std::string& entry, const std::vector<std::string>& files) {
        // Removing the old record first keeps the wait below from accepting the previous launch's
        // output.
        fs::remove(dir.file("record"));
        std::vector<std::string> arguments{"launch", entry};
        arguments.insert(arguments.end(), files.begin(), files.end());
        // gio runs in "/", so a recorded working folder other than "/" can only come from the
        // entry itself.
        const test::ProgramRun run = test::runProgram(onPath("gio"), arguments, "/", environment());
        EXPECT_EQ(run.status, 0) << entry << ": " << run.err;
        for (int i = 0; i < 200 && !fs::exists(dir.file("record")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::vector<std::string> lines;
        // A record that never appeared yields an empty vector, which fails every comparison.
        std::istringstream in(fs::exists(dir.file("record")) ? dir.read("record") : "");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempDir dir;
    test::TempDir stage;
    test::ScriptedPrompts prompts;
    DesktopCacheTools caches;
};

TEST_F(SetupPrograms, InstallLaunchFromTheMenuAndRemoveLeavingOnlyTheUsersVaults) {
    InstallerRules rules(stage.path(), home(), "Linux");
    // The folder name holds a space, $HOME, backquotes, both quote kinds and a backslash, so every
    // generated Exec and path must quote them exactly; the launches below expect the literal name
    // back.
    const std::string chosen = home() + "/Apps $HOME `x` it's \"q\" back\\slash";
    ASSERT_TRUE(rules.choose(chosen, prompts));
    ASSERT_TRUE(rules.install(prompts, places(), caches));
    const std::string folder = rules.installFolder();
    // installFolder ends with a slash; pwd in the record prints `chosen` without one.
    ASSERT_EQ(folder, chosen + "/");
    const auto manifest = readManifest(folder);
    ASSERT_TRUE(manifest);

    // `outside` lists what the install wrote beyond its folder; only menu entries and directory
    // files go to the validator.
    for (const std::string& path : manifest->outside) {
        if (!path.ends_with(".desktop") && !path.ends_with(".directory")) continue;
        const test::ProgramRun valid = test::runProgram(onPath("desktop-file-validate"), {path}, "/");
        EXPECT_EQ(valid.status, 0) << path << "\n" << valid.out << valid.err;
        // Not even a hint: a main category every menu knows, and a comment that is no copy of the name.
        EXPECT_EQ(valid.out + valid.err, "") << path;
    }
    const std::string vault = home() + "/my vault.ddb";
    fs::copy_file(folder + "arkelon.ddb", vault);
    // The menu entry and its desktop copy must both start the program in the install folder with
    // the vault as its one argument.
    for (const std::string& entry : {places().dataHome + "applications/arkelon-arkelon.desktop",
                                     places().desktop + "arkelon-arkelon.desktop"})
        EXPECT_EQ(launch(entry, {vault}), (std::vector<std::string>{chosen, folder + "Arkelon", vault})) << entry;
    EXPECT_EQ(launch(places().dataHome + "applications/arkelon-uninstall.desktop", {}),
              (std::vector<std::string>{chosen, folder + "uninstall"}));

    // The content is arbitrary: GIO can tell the secure type only from the .ddbs name through the
    // installed MIME data.
    dir.write("secure.ddbs", "cipher");
    EXPECT_EQ(contentType(vault), "application/x-arkelon-vault");
    EXPECT_EQ(contentType(dir.file("secure.ddbs")), "application/x-arkelon-secure-vault");
    // update-desktop-database wrote mimeinfo.cache, linking the vault type to the Arkelon entry.
    EXPECT_NE(dir.read("home/data/applications/mimeinfo.cache").find("application/x-arkelon-vault=arkelon-arkelon.desktop"),
              std::string::npos);

    // A running Arkelon holds the lock: the cleanup gives up and removes nothing.
    test::TempDir lockFolder;
    // A private lock folder and a holder under "TMRQ" stand for a running Arkelon; the cleanup's
    // own lock object on that folder must then fail.
    auto running = std::make_unique<FlockInstanceLock>(lockFolder.path());
    ASSERT_EQ(running->acquire("TMRQ"), LockResult::Acquired);
    FlockInstanceLock cleanupLock(lockFolder.path());
    // The pause does nothing, so the cleanup never really waits.
    CleanupServices services{prompts, cleanupLock, caches, home(), places().dataHome, [](std::chrono::milliseconds) {}};
    EXPECT_EQ(runCleanup(folder, services).exitCode, 1);
    EXPECT_TRUE(fs::exists(folder + "Arkelon"));

    // The second attempt gets a fresh lock object. The holder is released only after it is built,
    // just before the run.
    FlockInstanceLock afterwards(lockFolder.path());
    CleanupServices later{prompts, afterwards, caches, home(), places().dataHome, [](std::chrono::milliseconds) {}};
    running.reset();
    // A file the user left in the install folder must survive the cleanup.
    dir.write("home/Apps $HOME `x` it's \"q\" back\\slash/mine.ddb", "items");
    const CleanupResult result = runCleanup(folder, later);
    EXPECT_EQ(result.exitCode, 0) << prompts.texts().back();
    EXPECT_EQ(result.text, "Arkelon has been removed from this computer.\nYour vaults were kept in " + folder);
    std::vector<std::string> left;
    // Directories and the MIME caches are ignored; everything else left in the home must be one of
    // the two vaults.
    for (const auto& entry : fs::recursive_directory_iterator(home())) {
        const std::string path = fs::relative(entry.path(), home()).string();
        // The caches stay, rebuilt without our entries.
        if (!entry.is_directory() && !path.starts_with("data/mime/") && path != "data/applications/mimeinfo.cache")
            left.push_back(path);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Apps $HOME `x` it's \"q\" back\\slash/mine.ddb", "my vault.ddb"}));
    // With the vault types removed, GIO falls back to the generic SQLite type for the same file.
    EXPECT_EQ(contentType(vault), "application/vnd.sqlite3");
}

// A package installs where the user cannot write: the program keeps its state in the user's
// own folders, here the log of a scheduled run.
TEST(ProgramFolder, AFolderTheUserCannotWriteSendsTheStateToTheUsersFolders) {
    test::TempDir dir;
    fs::create_directories(dir.file("prog"));
    fs::copy_file(std::string(ARKELON_BUILD_DIR) + "/Arkelon", dir.file("prog/Arkelon"));
    // home and lock get every permission so the run, made as an ordinary user, can write there.
    for (const char* folder : {"home", "lock"}) {
        fs::create_directories(dir.file(folder));
        fs::permissions(dir.file(folder), fs::perms::all);
    }
    // The task names a vault that does not exist, so the run fails with status 1 but must still
    // leave a Sync log.
    dir.write("home/task.ini", "Vault:/nonexistent/v.ddb\n");
    fs::permissions(dir.file("home/task.ini"), fs::perms::all);
    // Nobody can write prog, the owner included, so any state written beside the program would
    // fail.
    fs::permissions(dir.file("prog"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Group and others get only search permission on the parent, enough for the ordinary user to
    // reach prog and home.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    test::RunLimits limits;
    limits.asOrdinaryUser = true;
    // With the XDG variables unset, the program falls back to folders under HOME. Without DISPLAY
    // it has no display to open a window on.
    const test::ProgramRun run = test::runProgram(
        dir.file("prog/Arkelon"), {dir.file("home/task.ini")}, dir.file("home"),
        {{"HOME", dir.file("home")}, {"XDG_DATA_HOME", std::nullopt}, {"XDG_CONFIG_HOME", std::nullopt},
         {"XDG_CACHE_HOME", std::nullopt}, {"ARKELON_LOCK_DIR", dir.file("lock")}, {"DISPLAY", std::nullopt}},
        limits);
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<std::string> logs;
    for (const auto& entry : fs::directory_iterator(dir.file("home/.local/share/arkelon")))
        logs.push_back(entry.path().filename().string());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].starts_with("Sync ")) << logs[0];
    EXPECT_TRUE(fs::is_directory(dir.file("home/.config/arkelon")));
    // prog still holds only the program itself: nothing was written beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("prog")), fs::directory_iterator()), 1);
    // Owner write is restored so TempDir can delete the folder.
    fs::permissions(dir.file("prog"), fs::perms::owner_all);
}

}  // namespace
}  // namespace arkelon
