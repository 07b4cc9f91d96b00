/*
 * Tests the main window's enabling rules and the startup and close flow of MainState. The first
 * test feeds a table of EnablingInput rows to enablingRules and checks every ControlStates flag,
 * with several flags expected to move in pairs. The fixture wires a MainState to ListServices
 * built from scripted prompts, scripted progress, program folders under a temporary directory and
 * replaceable VaultHooks. Tests open a vault with openStartupVault before calling
 * runCloseSequence, then check prompt texts, the settings files written, the temp folders and the
 * vault file on disk.
 */
#include "app/main_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/enabling_rules.h"
#include "core/common/scratch_folder.h"
#include "core/settings/program_folders.h"
#include "core/store/statement.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

// One table row: a label streamed into each failure message, the input, and the expected flags;
// controls without a column of their own are checked against a partner column further down.
struct RuleCase {
    const char* what;
    EnablingInput input;
    bool edit, remove, extract, view, sync, filter, category, icons, add;
};

TEST(EnablingRules, SelectionAndListState) {
    // The cases turn on single differences: "photo.JPG" enables view but "photo.jpeg" does not;
    // two selected rows keep edit and remove but drop extract; a current index of 5 with 3 rows
    // disables every selection control; the filtered case disables only category.
    const RuleCase cases[] = {
        {"no vault", {false, 0, 0, -1, "", false}, false, false, false, false, false, false, false, false, false},
        {"empty vault", {true, 0, 0, -1, "", false}, false, false, false, false, false, false, false, true, true},
        {"nothing selected", {true, 3, 0, -1, "", false}, false, false, false, false, true, true, true, true, true},
        {"one text file", {true, 3, 1, 0, "notes.txt", false}, true, true, true, false, true, true, true, true, true},
        {"one picture", {true, 3, 1, 0, "photo.JPG", false}, true, true, true, true, true, true, true, true, true},
        {"not a picture", {true, 3, 1, 0, "photo.jpeg", false}, true, true, true, false, true, true, true, true, true},
        {"two rows", {true, 3, 2, 1, "photo.jpg", false}, true, true, false, false, true, true, true, true, true},
        {"selection beyond rows", {true, 3, 1, 5, "a.png", false}, false, false, false, false, true, true, true, true, true},
        {"filtered", {true, 2, 1, 0, "a.txt", true}, true, true, true, false, true, true, false, true, true},
    };
    for (const RuleCase& c : cases) {
        const ControlStates s = enablingRules(c.input);
        EXPECT_EQ(s.edit, c.edit) << c.what;
        EXPECT_EQ(s.remove, c.remove) << c.what;
        EXPECT_EQ(s.extract, c.extract) << c.what;
        // Paired controls share one expected column: restore with extract, print with view,
        // restoreAll and backup with sync, advanced with icons, so a rule that splits a pair needs
        // a new column in RuleCase.
        EXPECT_EQ(s.restore, c.extract) << c.what;
        EXPECT_EQ(s.view, c.view) << c.what;
        EXPECT_EQ(s.print, c.view) << c.what;
        EXPECT_EQ(s.sync, c.sync) << c.what;
        EXPECT_EQ(s.restoreAll, c.sync) << c.what;
        EXPECT_EQ(s.backup, c.sync) << c.what;
        EXPECT_EQ(s.filterEnabled, c.filter) << c.what;
        EXPECT_EQ(s.categoryEnabled, c.category) << c.what;
        EXPECT_EQ(s.iconsVisible, c.icons) << c.what;
        EXPECT_EQ(s.add, c.add) << c.what;
        EXPECT_EQ(s.advanced, c.icons) << c.what;
    }
    // keepFilter is checked only for the empty-vault input, where it must be false.
    EXPECT_FALSE(enablingRules({true, 0, 0, -1, "", false}).keepFilter);
}

// Members are constructed in declaration order: folders needs dir, and services holds state.vault,
// prompts, progress, folders, hooks and state.filters, so services must stay declared last.
class MainStateTest : public ::testing::Test {
protected:
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    MainState state;
    VaultHooks hooks;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    ListServices services{state.vault, prompts, progress, folders, hooks, {}, state.filters};
};

// A path ending in .ddbs is refused at startup: one message is shown, the vault path stays empty
// and no connection is made.
TEST_F(MainStateTest, SecureVaultFromTheCommandLineIsRefused) {
    openStartupVault(state, services, dir.file("s.ddbs"));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "For maximum security encrypted vaults can be opened only from inside Arkelon.     "}));
    EXPECT_EQ(state.vault.path, "");
    EXPECT_FALSE(state.vault.connection);
}

// A favorite stored as "V.DDB" counts as the same vault as "v.ddb", so the list stays at one
// entry; once cleared, the path is added back exactly as given.
TEST_F(MainStateTest, StartupVaultJoinsTheFavoritesOnce) {
    const std::string path = dir.file("v.ddb");
    test::writeEmptyVault(path);
    state.favorites = {dir.file("V.DDB")};
    openStartupVault(state, services, path);
    EXPECT_EQ(state.favorites.size(), 1u);
    state.favorites.clear();
    openStartupVault(state, services, path);
    EXPECT_EQ(state.favorites, (std::vector<std::string>{path}));
    EXPECT_TRUE(state.vault.open);
}

// Each call flips vault.secure and returns the window title; with a key set and secure on, the
// third call keeps the title at On and shows the secure-vault message instead of toggling.
TEST_F(MainStateTest, EncryptionToggle) {
    EXPECT_EQ(toggleEncryption(state, prompts), "Arkelon 2008 Pro - Blowfish 256-bit Encryption On");
    EXPECT_TRUE(state.vault.secure);
    EXPECT_EQ(toggleEncryption(state, prompts), "Arkelon 2008 Pro - Blowfish 256-bit Encryption Off");
    EXPECT_FALSE(state.vault.secure);
    state.vault.key = "k";
    state.vault.secure = true;
    EXPECT_EQ(toggleEncryption(state, prompts), "Arkelon 2008 Pro - Blowfish 256-bit Encryption On");
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{
                  "The 256-bit Blowfish Encryption options were enabled.      \n"
                  "Your entire vault will be encrypted when you close it.      ",
                  "The 256-bit Blowfish Encryption options were disabled.      ",
                  "Secure vaults always remain encrypted.     \nThere is no need to turn encryption On or Off.     "}));
}

TEST_F(MainStateTest, CloseSequenceRecordsCloseWritesSettingsAndEmptiesTemp) {
    const std::string path = dir.file("v.ddb");
    test::writeEmptyVault(path);
    std::vector<std::string> actions;
    hooks.recordAction = [&](OpenVault&, std::string_view a) { actions.emplace_back(a); };
    bool encrypted = false;
    // encrypted becomes true only if the connection is already released when the hook runs, so the
    // close sequence must close the connection before encrypting.
    hooks.encryptOnClose = [&](OpenVault& v) { encrypted = !v.connection; };
    openStartupVault(state, services, path);
    // Expected back as "Boost:4" in boost.ini, with no trailing newline, unlike favorites.ini.
    state.boost = 4;
    std::filesystem::create_directories(folders.temp());
    dir.write("Temp/work.txt", "x");

    runCloseSequence(state, services);

    EXPECT_EQ(actions, (std::vector<std::string>{"Open", "Close"}));
    EXPECT_TRUE(encrypted);
    EXPECT_EQ(dir.read("favorites.ini"), "Vault:" + path + "\n");
    EXPECT_EQ(dir.read("boost.ini"), "Boost:4");
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp/work.txt")));
    EXPECT_TRUE(state.list.cache().empty());
    EXPECT_TRUE(prompts.shown().empty());
}

// Both ScratchFolder objects live under the shared temp folder and useRunTemp points this run at
// own. otherRun is still held by a live ScratchFolder, so its file must survive; the killed folder
// has no holder and is removed whole.
TEST_F(MainStateTest, CloseEmptiesThisRunsTempFolderAndNeverTheFoldersOfOtherLiveRuns) {
    const std::string path = dir.file("v.ddb");
    test::writeEmptyVault(path);
    const std::string temp = folders.sharedTemp();
    const ScratchFolder own(temp);
    folders.useRunTemp(own.path());
    const ScratchFolder otherRun(temp);
    // A folder a run killed outright left: no process holds it.
    const std::string killed = temp + "run-1-Dead01/";
    std::filesystem::create_directories(killed);
    for (const std::string& file : {own.path() + "work.txt", otherRun.path() + "work.txt", killed + "work.txt"})
        std::ofstream(file) << "x";
    openStartupVault(state, services, path);

    runCloseSequence(state, services);

    EXPECT_FALSE(std::filesystem::exists(own.path() + "work.txt"));
    EXPECT_TRUE(std::filesystem::exists(otherRun.path() + "work.txt"));
    EXPECT_FALSE(std::filesystem::exists(killed));
}

// The 200000-byte item gives the delete room to free, so compaction shrinks the file measurably.
// Answer No must leave optimizeRequested set and the size unchanged; Yes clears the flag and
// shrinks the file.
TEST_F(MainStateTest, CloseSequenceCompactsOnlyWhenConfirmed) {
    const std::string path = dir.file("v.ddb");
    test::writeEmptyVault(path);
    test::insertItems(path, {{"/a", 0, std::string(200000, 'z')}});
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        openStartupVault(state, services, path);
        Statement(state.vault.connection.get(), "delete from vault").execute();
        const auto before = std::filesystem::file_size(path);
        state.optimizeRequested = true;
        prompts.queue(answer);

        runCloseSequence(state, services);

        EXPECT_EQ(state.optimizeRequested, answer == Answer::No);
        EXPECT_EQ(std::filesystem::file_size(path) < before, answer == Answer::Yes);
    }
    // The first text is the question from the No pass; the success message appears only after Yes,
    // so it is the last text.
    EXPECT_EQ(prompts.texts().front(),
              "Do you want to optimize your current vault?     \n"
              "Recommended after deleting large files to compress space.      \n"
              "For very large vaults (1GB and more) might take a couple of minutes.     ");
    EXPECT_EQ(prompts.texts().back(), "Your vault was optimized successfully.     ");
}

}  // namespace
}  // namespace arkelon
