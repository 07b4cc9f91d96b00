/*
 * Tests the vault commands: open, new, favorites, details, verify, the optimize request and the
 * about caption. The fixture builds a ListServices over scripted prompts and progress, a temporary
 * folder tree, and hooks that log every close and open action and every encrypt-on-close call into
 * `events`. Each test can therefore check the order of side effects as well as the boxes shown.
 * Tests queue their dialog replies on `prompts` before calling a command, because the replies are
 * taken in queue order. FavoritesTest adds three empty vaults as favorites and a dialog function
 * that drives a real PathList with scripted clicks.
 */
#include "app/vault_management.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_state.h"
#include "app/remembered_folder.h"
#include "core/common/path_rules.h"
#include "core/ports/file_type_names.h"
#include "core/settings/program_folders.h"
#include "support/recording_result_log.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Gives an empty type name for every file, so the details and verify commands run without any file
// type names.
class NoTypeNames final : public FileTypeNames {
public:
    std::string typeName(const std::string&) const override { return {}; }
};

class VaultManagementTest : public ::testing::Test {
protected:
    VaultManagementTest() {
        // Logs the action with the vault's file name only, such as "Close v.ddb", so expectations
        // do not depend on the temporary directory's path.
        hooks.recordAction = [this](OpenVault& vault, std::string_view action) {
            events.push_back(std::string(action) + " " + std::string(fileNamePart(vault.path)));
        };
        hooks.encryptOnClose = [this](OpenVault&) { events.push_back("encryptOnClose"); };
        // The temp folder must exist before any test writes leftover files into it that a close is
        // expected to clear.
        ensureFolder(folders.temp());
    }

    // Writes an empty vault under the temporary directory and returns its full path.
    std::string vaultFile(const std::string& name) {
        const std::string path = dir.file(name);
        test::writeEmptyVault(path);
        return path;
    }
    // What the message and question boxes said, file dialogs left out.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const test::Shown& box : prompts.shown())
            if (box.kind == "message" || box.kind == "ask") texts.push_back(box.text);
        return texts;
    }
    // Clears events and statuses after the first open so that later expectations see only what the
    // command under test did. A failed ASSERT here returns from this helper only, not from the
    // calling test.
    void openFirst(const std::string& path) {
        switchToVault(state, services, results, path);
        ASSERT_TRUE(state.vault.open);
        events.clear();
        progress.statuses.clear();
    }

    // Members are built in declaration order, so dir must come before folders, which is made from
    // dir.file. Every object that services holds a reference to must also come before services.
    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    MainState state;
    VaultHooks hooks;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    std::vector<std::string> tips;
    std::vector<std::string> events;
    // The tip callback collects each tip sentence so tests can check which tip a command gave.
    ListServices services{state.vault, prompts, progress, folders, hooks,
                          [this](std::string_view sentence) { tips.emplace_back(sentence); }, state.filters};
    // Holds the folder the last vault was picked from; OpenedVaultJoinsTheFavoritesOnlyWhenNew
    // checks that it becomes the chosen file's folder.
    RememberedFolder remembered{folders};
    test::RecordingResultLog results;
};

// Reopening the vault that is already open goes through a full close: the filter is reset, cached
// data in the temp folder is removed, and the vault is loaded again with its one row.
TEST_F(VaultManagementTest, OpeningTheOpenVaultClosesAndReopensIt) {
    const std::string path = vaultFile("v.ddb");
    test::insertItems(path, {{"/docs/a.txt"}});
    openFirst(path);
    ASSERT_TRUE(state.list.applyFilter(services, FilterMode::FileNames, "a.txt"));
    dir.write("Temp/work.txt", "left over");
    ASSERT_TRUE(fs::exists(folders.temp() + "work.txt"));

    // This path is the reply the "Select Vault" file dialog returns.
    prompts.queue(std::optional<std::string>(path));
    const VaultViewChange change = openVaultCommand(state, services, results, remembered);

    // The close action comes first, then encryptOnClose, and only then the open.
    EXPECT_EQ(events, (std::vector<std::string>{"Close v.ddb", "encryptOnClose", "Open v.ddb"}));
    EXPECT_TRUE(change.listReloaded);
    EXPECT_TRUE(change.titleChanged);
    EXPECT_TRUE(state.vault.open);
    EXPECT_FALSE(state.list.filterOn());
    EXPECT_EQ(state.list.filterMode(), FilterMode::None);
    EXPECT_EQ(state.list.rows().size(), 1u);
    EXPECT_FALSE(fs::exists(folders.temp() + "work.txt"));
    ASSERT_FALSE(progress.statuses.empty());
    EXPECT_EQ(progress.statuses.front(), "Removing Cached Data - Please wait...");
    EXPECT_EQ(tips, (std::vector<std::string>{"This should be used to open another vault."}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, "open");
    EXPECT_EQ(prompts.shown()[0].title, "Select Vault");
    EXPECT_EQ(state.favorites, (std::vector<std::string>{path}));
}

// Favorites hold "V.DDB" and the chosen file is "v.ddb", yet no second entry is added, so the
// comparison treats the two as the same vault.
TEST_F(VaultManagementTest, OpenedVaultJoinsTheFavoritesOnlyWhenNew) {
    const std::string path = vaultFile("v.ddb");
    state.favorites = {dir.file("V.DDB")};
    prompts.queue(std::optional<std::string>(path));
    openVaultCommand(state, services, results, remembered);
    EXPECT_EQ(state.favorites, (std::vector<std::string>{dir.file("V.DDB")}));
    EXPECT_EQ(remembered.folder(), dir.path());
}

// Both a text file with a vault extension and a secure name whose key prompt fails leave no vault
// open at all, not even the vault that was open before.
TEST_F(VaultManagementTest, FailedOpenLeavesNoVaultAndTheFavoritesAlone) {
    openFirst(vaultFile("old.ddb"));
    dir.write("notes.ddb", "not a database at all, only text");
    hooks.openSecure = [](OpenVault&) { return failedWith(); };  // the key prompt cancelled
    for (const std::string name : {"notes.ddb", "s.ddbs"}) {
        SCOPED_TRACE(name);
        prompts.queue(std::optional<std::string>(dir.file(name)));
        openVaultCommand(state, services, results, remembered);
        EXPECT_EQ(state.vault.path, "");
        EXPECT_FALSE(state.vault.connection);
        EXPECT_TRUE(state.list.rows().empty());
        EXPECT_TRUE(state.favorites.empty());
    }
    // The run on s.ddbs adds no message box of its own, so the last box text still belongs to
    // notes.ddb.
    EXPECT_EQ(boxTexts().back(), "notes.ddb is not a valid vault.     ");
}

// No reply is queued for the file dialog, so it yields no path and the open vault is not touched.
TEST_F(VaultManagementTest, CancelledOpenChangesNothing) {
    openFirst(vaultFile("v.ddb"));
    EXPECT_FALSE(openVaultCommand(state, services, results, remembered).listReloaded);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(state.vault.open);
}

// The target already exists and is read-only, yet it is replaced by an empty vault. The only box
// is the open-now question, and Yes switches to the new vault.
TEST_F(VaultManagementTest, NewVaultReplacesAReadOnlyFileAndOpensOnYes) {
    const std::string old = vaultFile("old.ddb");
    openFirst(old);
    const std::string target = dir.file("new.ddb");
    dir.write("new.ddb", "old contents");
    fs::permissions(target, fs::perms::owner_read);

    prompts.queue(std::optional<std::string>(target));
    prompts.queue(Answer::Yes);
    const VaultViewChange change = newVaultCommand(state, services, results, remembered);

    EXPECT_TRUE(change.listReloaded);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                                   "Vault new.ddb was created successfully. Do you want to open it now?     "}));
    EXPECT_EQ(tips, (std::vector<std::string>{"This should be used to create new vaults."}));
    EXPECT_EQ(prompts.shown()[0].title, "Create New Vault");
    EXPECT_EQ(events, (std::vector<std::string>{"Close old.ddb", "encryptOnClose", "Open new.ddb"}));
    EXPECT_EQ(state.vault.path, target);
    EXPECT_TRUE(state.vault.open);
    // A count of 0 shows that the file now holds an empty vault table instead of the old text.
    EXPECT_EQ(test::queryText(target, "select count() from vault"), "0");
    // A vault made by the new-vault command is not added to the favorites.
    EXPECT_TRUE(state.favorites.empty());
}

// Answering No still leaves the new empty vault on disk; only the switch is skipped.
TEST_F(VaultManagementTest, NewVaultAnsweredNoKeepsTheOldVaultOpen) {
    const std::string old = vaultFile("old.ddb");
    openFirst(old);
    prompts.queue(std::optional<std::string>(dir.file("new.ddb")));
    prompts.queue(Answer::No);
    EXPECT_FALSE(newVaultCommand(state, services, results, remembered).listReloaded);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(state.vault.path, old);
    EXPECT_TRUE(state.vault.open);
    EXPECT_EQ(test::queryText(dir.file("new.ddb"), "select count() from vault"), "0");
}

// A name typed without an extension is completed with ".ddb", and no file is made under the bare
// name.
TEST_F(VaultManagementTest, NewVaultNameWithoutExtensionBecomesADdbFile) {
    prompts.queue(std::optional<std::string>(dir.file("plain")));
    prompts.queue(Answer::No);
    newVaultCommand(state, services, results, remembered);
    EXPECT_TRUE(fs::exists(dir.file("plain.ddb")));
    EXPECT_FALSE(fs::exists(dir.file("plain")));

    // The completed name exists: replacing it is asked about, and No keeps it.
    dir.write("kept.ddb", "mine");
    prompts.queue(std::optional<std::string>(dir.file("kept")));
    prompts.queue(Answer::No);
    newVaultCommand(state, services, results, remembered);
    // The replace question names the completed file, kept.ddb, not the name typed.
    EXPECT_EQ(boxTexts().back(), "kept.ddb already exists.\nDo you want to replace it?");
    EXPECT_EQ(dir.read("kept.ddb"), "mine");
}

// Picking the open vault's own path is refused before anything is written, so its single item
// survives.
TEST_F(VaultManagementTest, NewVaultNeverReplacesTheOpenVault) {
    const std::string path = vaultFile("v.ddb");
    test::insertItems(path, {{"/docs/a.txt"}});
    openFirst(path);
    prompts.queue(std::optional<std::string>(path));
    newVaultCommand(state, services, results, remembered);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                                   "Vault v.ddb is open and cannot be replaced. Please open another vault first.     "}));
    EXPECT_EQ(test::queryText(path, "select count() from vault"), "1");
    EXPECT_TRUE(state.vault.open);
}

// Favorites are listed in the order open, other, third, so the select calls below pick them by
// index 0, 1 and 2.
class FavoritesTest : public VaultManagementTest {
protected:
    FavoritesTest() {
        open = vaultFile("open.ddb");
        other = vaultFile("other.ddb");
        third = vaultFile("third.ddb");
        state.favorites = {open, other, third};
    }
    // Runs the path list's rules as a user would: `use` clicks, removes, saves or cancels.
    ShowPathList dialog(std::function<bool(PathList&)> use) {
        return [this, use](const PathListSettings& settings) -> std::optional<PathListResult> {
            shownSettings = settings;
            PathList list(settings, {prompts, {}, {}});
            if (!use(list)) return std::nullopt;
            return list.result();
        };
    }

    std::string open, other, third;
    PathListSettings shownSettings;
};

// Row 0 is the vault already open, so Save causes no reload and no close or open.
TEST_F(FavoritesTest, ChoosingTheOpenVaultDoesNothing) {
    openFirst(open);
    const auto change = favoriteVaultsCommand(state, services, results, dialog([](PathList& list) {
                                                  list.select(0);
                                                  return list.save();
                                              }));
    EXPECT_EQ(shownSettings.title, "Favorite Vaults");
    EXPECT_EQ(shownSettings.heading, "Vaults");
    EXPECT_EQ(shownSettings.openVault, open);
    EXPECT_FALSE(change.listReloaded);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(state.favorites.size(), 3u);
}

TEST_F(FavoritesTest, ChoosingAnotherVaultSwitchesToIt) {
    openFirst(open);
    const auto change = favoriteVaultsCommand(state, services, results, dialog([](PathList& list) {
                                                  list.select(1);
                                                  return list.save();
                                              }));
    EXPECT_TRUE(change.listReloaded);
    EXPECT_EQ(events, (std::vector<std::string>{"Close open.ddb", "encryptOnClose", "Open other.ddb"}));
    EXPECT_EQ(state.vault.path, other);
}

// The single Yes answers the delete question about other.ddb. The open vault only gets a notice
// that it must be closed first, so its file stays.
TEST_F(FavoritesTest, RemoveAsksToDeleteOthersAndKeepsTheOpenVaultsFile) {
    openFirst(open);
    prompts.queue(Answer::Yes);
    favoriteVaultsCommand(state, services, results, dialog([](PathList& list) {
                              list.setSelection({0, 1}, 1);
                              list.remove();
                              return list.save();
                          }));
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{
                  "If you also want to permanently delete: " + open + ", then you should close it first.     ",
                  "Do you also want to permanently delete: " + other + "?"}));
    EXPECT_TRUE(fs::exists(open));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(state.favorites, (std::vector<std::string>{third}));
    // The row left selected after the removal is the one Save opens.
    EXPECT_EQ(state.vault.path, third);
    EXPECT_EQ(events, (std::vector<std::string>{"Close open.ddb", "encryptOnClose", "Open third.ddb"}));
}

// The No answers the delete question for third.ddb, so the file stays. Cancelling the list then
// leaves all three favorites in place.
TEST_F(FavoritesTest, CancelledListKeepsTheFavorites) {
    openFirst(open);
    prompts.queue(Answer::No);
    favoriteVaultsCommand(state, services, results, dialog([](PathList& list) {
                              list.select(2);
                              list.remove();
                              return false;
                          }));
    EXPECT_TRUE(fs::exists(third));
    EXPECT_EQ(state.favorites.size(), 3u);
}

// For a favorite whose file is gone, no switch happens with either answer. No keeps the entry, so
// the second pass finds it again; Yes then removes it, leaving open and third.
TEST_F(FavoritesTest, AFavoriteThatIsGoneSaysSoAndLeavesTheOpenVaultAlone) {
    openFirst(open);
    fs::remove(other);
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        prompts.queue(answer);
        const auto change = favoriteVaultsCommand(state, services, results, dialog([](PathList& list) {
                                                      list.select(1);
                                                      return list.save();
                                                  }));
        EXPECT_FALSE(change.listReloaded);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(state.vault.open);
        EXPECT_EQ(state.vault.path, open);
        EXPECT_EQ(boxTexts().back(), "Vault " + other + " no longer exists.     \n"
                                     "Do you want to remove it from your favorite vaults?     ");
    }
    EXPECT_EQ(state.favorites, (std::vector<std::string>{open, third}));
}

// followConversion puts the secure name where the plain name was, but only when the plain file is
// gone and the secure file exists. When the secure name is already listed, the two entries become
// one; a vault that is not a favorite changes nothing.
TEST_F(FavoritesTest, AConvertedVaultStaysAFavoriteUnderItsSecureName) {
    struct Case {
        const char* what;
        bool plainLeft;
        bool secureMade;
        std::vector<std::string> favorites;
        std::vector<std::string> expected;
    };
    const std::string secure = other + "s";
    const Case cases[] = {
        {"converted", false, true, {open, other, third}, {open, secure, third}},
        {"converted, secure name listed too", false, true, {other, secure}, {secure}},
        {"conversion cancelled", true, false, {open, other}, {open, other}},
        {"not a favorite", false, true, {open}, {open}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with neither file present and then creates only the files it needs.
        fs::remove(other);
        fs::remove(secure);
        if (c.plainLeft) test::writeEmptyVault(other);
        if (c.secureMade) dir.write("other.ddbs", "secure");
        std::vector<std::string> favorites = c.favorites;
        followConversion(favorites, other);
        EXPECT_EQ(favorites, c.expected);
    }
}

// Without an open vault, and with an open vault but no favorites, a message box is shown and the
// list dialog is never opened.
TEST_F(FavoritesTest, EmptyListAndMissingVaultAreTold) {
    bool shown = false;
    const auto never = [&shown](const PathListSettings&) -> std::optional<PathListResult> {
        shown = true;
        return std::nullopt;
    };
    favoriteVaultsCommand(state, services, results, never);
    openFirst(open);
    state.favorites.clear();
    favoriteVaultsCommand(state, services, results, never);
    EXPECT_FALSE(shown);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Please open a vault first.      ", "No favorite vaults were found.     "}));
}

// Each item has a size of 2048, so 4096 bytes on disk gives 4KB. The packed contents add up to 500
// + 1000 = 1500 bytes, shown as 1KB, and 1 − 1500/4096 = 0.6338 gives the 63.38% ratio.
TEST_F(VaultManagementTest, DetailsShowTheFourLinesOfASmallVault) {
    const std::string path = vaultFile("v.ddb");
    test::insertItems(path, {{"/docs/b.txt", 0, std::string(500, 'b'), 2048},
                             {"/docs/a.txt", 0, std::string(1000, 'a'), 2048}});
    openFirst(path);
    std::optional<std::array<std::string, 4>> shown;
    vaultDetailsCommand(state, services, NoTypeNames(), [&](const auto& lines) { shown = lines; });
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (std::array<std::string, 4>{"Total vault items: 2 files.",
                                                  "Combined vault items' size on disk: 4KB.",
                                                  "Combined vault items' size in your vault: 1KB.",
                                                  "Vault's packed ratio: 63.38%."}));
    // The first status is the heading; the second is the last item visited.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Calculating Vault Statistics - Please wait...",
                                                           "/docs/a.txt"}));
    EXPECT_FALSE(progress.waitCursor);
}

// The summary counts all three items checked. c.zip is reported because its 3 stored bytes fall
// short of its size of 4.
TEST_F(VaultManagementTest, VerifyLogsEveryItemThatDoesNotReadBackAndLeavesTheStatusAsItWas) {
    const std::string path = vaultFile("v.ddb");
    // A "zip" item of another name is a container: content that does not unpack is damaged.
    test::insertItems(path, {{"/docs/a.zip", 0, "abc", 3}, {"/docs/b.txt", 0, "abc", 3}, {"/docs/c.zip", 0, "abc", 4}});
    openFirst(path);
    test::RecordingResultLog log;
    verifyVaultCommand(state, services, NoTypeNames(), log);
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0].caption, "Arkelon Verify Log");
    EXPECT_EQ(log.shown[0].lines, (std::vector<std::string>{
                                      "/docs/b.txt (revision 0): its content is damaged and does not unpack.",
                                      "/docs/c.zip (revision 0): its content is not as long as its file was.",
                                      "Checked 3 items: 2 damaged.",
                                  }));
    EXPECT_FALSE(progress.waitCursor);
    EXPECT_EQ(progress.statuses.back(), "/docs/a.zip");
}

// A missing vault is reported with the error icon; an open vault with no items gets the
// information icon. In neither case are the details shown.
TEST_F(VaultManagementTest, DetailsNeedAVaultWithItems) {
    bool shown = false;
    const auto show = [&shown](const auto&) { shown = true; };
    vaultDetailsCommand(state, services, NoTypeNames(), show);
    openFirst(vaultFile("v.ddb"));
    vaultDetailsCommand(state, services, NoTypeNames(), show);
    EXPECT_FALSE(shown);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
    EXPECT_EQ(prompts.shown()[0].text, "Please open a vault first.      ");
    EXPECT_EQ(prompts.shown()[1].icon, Icon::Information);
    EXPECT_EQ(prompts.shown()[1].text, "Please add at least one item to your vault first.      ");
}

// A vault path alone is enough for the request, with no connection opened. Without a path the
// request is refused and stays false.
TEST_F(VaultManagementTest, OptimizeRequestNeedsAVaultPath) {
    optimizeRequestCommand(state, prompts);
    EXPECT_FALSE(state.optimizeRequested);
    state.vault.path = dir.file("v.ddb");
    optimizeRequestCommand(state, prompts);
    EXPECT_TRUE(state.optimizeRequested);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Please open a vault first.      ",
                                                         "Your vault will be optimized when you close Arkelon.      "}));
}

// The vault's file name is added after four spaces only when a path is set.
TEST(AboutCaption, NamesTheOpenVaultsFile) {
    OpenVault vault;
    EXPECT_EQ(aboutCaption(vault), "Arkelon 2008 X4.1");
    vault.path = "/home/me/vaults/work.ddbs";
    EXPECT_EQ(aboutCaption(vault), "Arkelon 2008 X4.1    Vault: work.ddbs");
}

}  // namespace
}  // namespace arkelon
