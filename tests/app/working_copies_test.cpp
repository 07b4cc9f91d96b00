// Working copies belong to the vault they came from: opening another vault, closing and
// opening their vault again never store an edit in another vault nor lose it.
#include <filesystem>

#include "app/item_retrieval.h"
#include "app/synchronize_opened_files.h"
#include "app/vault_keys.h"
#include "app/vault_management.h"
#include "core/crypto/vault_encryption.h"
#include "core/pack/checksum.h"
#include "item_commands_fixture.h"
#include "support/vault_fixture.h"
#include "sync_fixture.h"

namespace arkelon::test {
namespace {

namespace fs = std::filesystem;

// The close or switch question about opened files; several tests expect it to be the only box
// text.
constexpr const char* kAsk = "Do you want to synchronize all opened files?     ";

// Vault A is the fixture's vaultPath, holding notes.txt as revision 1; vault B starts empty.
class WorkingCopiesTest : public SyncFixture {
protected:
    WorkingCopiesTest() {
        writeEmptyVault(vaultB);
        item = source("notes.txt", "as stored");
        store(item, 1);
    }
    // Stores the item's source file, as it is now, into vault B as well.
    void storeInB(const std::string& path) {
        const std::string a = vaultPath;
        vaultPath = vaultB;
        store(path, 1);
        vaultPath = a;
    }
    // Extracts revision 1 into the edit folder, then overwrites the copy as if its application had
    // saved an edit.
    void openItemAndEdit(const std::string& edited) {
        retrieval.openForEditing({item, 1});
        ASSERT_TRUE(fs::exists(copy()));
        dir.write("prog/Edit/notes.txt", edited);
    }
    void switchTo(const std::string& vault) { switchToVault(state, services, results, vault); }
    // Synchronizes first and then runs the close sequence, the same order the program follows when
    // it closes.
    void closeProgram() {
        synchronizeOpenedFiles(state, services, results);
        runCloseSequence(state, services);
    }
    // The checksums of the item's revisions in `vault`, oldest first.
    std::string revisions(const std::string& vault) const {
        return queryText(vault, "select ifnull(group_concat(checksum, ' '), '') from (select checksum from vault "
                                "where name='" + item + "' order by revision)");
    }
    static std::string checksumOf(const std::string& text) {
        return checksumText(0, crc32Of({reinterpret_cast<const unsigned char*>(text.data()), text.size()}));
    }
    std::string copy() const { return folders.edit() + "notes.txt"; }
    // Only information message boxes are kept, which is where the kept-copies notice appears.
    std::vector<std::string> informations() const {
        std::vector<std::string> texts;
        for (const Shown& box : prompts.shown())
            if (box.kind == "message" && box.icon == Icon::Information) texts.push_back(box.text);
        return texts;
    }
    std::string keptText() const {
        return "These working copies hold changes that are not stored in their vault and were kept:     \n\n" + copy() +
               "     \n    from vault " + vaultPath +
               "     \n\nThey are offered for synchronizing when their vault is opened again.     ";
    }

    std::string vaultB = dir.file("b.ddb");
    std::string item;
    RecordingApps apps;
    ItemRetrieval retrieval{ItemCommandContext{state, services, speech}, apps, results};
};

// Yes to the switch question stores the edit in A as revision 2 before B opens. B keeps only its
// own revision, and no kept-copies notice is shown.
TEST_F(WorkingCopiesTest, AnEditGoesIntoItsOwnVaultWhenAnotherVaultIsOpened) {
    storeInB(item);
    openVault();
    openItemAndEdit("edited in A");
    prompts.queue(Answer::Yes);

    switchTo(vaultB);
    closeProgram();

    EXPECT_EQ(revisions(vaultPath), checksumOf("as stored") + " " + checksumOf("edited in A"));
    EXPECT_EQ(revisions(vaultB), checksumOf("as stored"));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kAsk});
    EXPECT_TRUE(informations().empty());
}

// The copy stays in place after being synchronized. The later save goes into neither vault at
// close: the copy keeps it and the notice says so.
TEST_F(WorkingCopiesTest, ASaveAfterTheSwitchIsAnEditOfItsOwnForItsVault) {
    storeInB(item);
    openVault();
    openItemAndEdit("edited in A");
    prompts.queue(Answer::Yes);
    switchTo(vaultB);
    // The copy stays where its application has it, and saves again.
    ASSERT_EQ(dir.read("prog/Edit/notes.txt"), "edited in A");
    dir.write("prog/Edit/notes.txt", "saved again");

    closeProgram();

    EXPECT_EQ(revisions(vaultB), checksumOf("as stored"));
    EXPECT_EQ(revisions(vaultPath), checksumOf("as stored") + " " + checksumOf("edited in A"));
    EXPECT_EQ(dir.read("prog/Edit/notes.txt"), "saved again");
    EXPECT_EQ(informations(), std::vector<std::string>{keptText()});
}

// The parameter decides whether B also holds an item with the same path.
class LeftBehindTest : public WorkingCopiesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeftBehindTest, ACopyLeftBehindIsNeverStoredInAnotherVaultNorLost) {
    const bool bHoldsTheItem = GetParam();
    if (bHoldsTheItem) storeInB(item);
    openVault();
    openItemAndEdit("edited in A");
    // No declines synchronizing at the switch, so the copy is left behind for vault A.
    prompts.queue(Answer::No);  // not now

    switchTo(vaultB);
    EXPECT_EQ(informations(), std::vector<std::string>{keptText()});
    // A B item under another name is edited and stored: the clean close keeps A's copy.
    const std::string other = source("other.txt", "b text");
    storeInB(other);
    retrieval.openForEditing({other, 1});
    dir.write("prog/Edit/other.txt", "b text edited");
    // This Yes answers the close question. Only B's own copy is stored and removed; A's copy is
    // kept and the notice is shown again.
    prompts.queue(Answer::Yes);
    closeProgram();

    // B's revisions are the same in both cases, so A's edit never entered B.
    EXPECT_EQ(revisions(vaultB), bHoldsTheItem ? checksumOf("as stored") : "");
    EXPECT_EQ(revisions(vaultPath), checksumOf("as stored"));
    EXPECT_EQ(dir.read("prog/Edit/notes.txt"), "edited in A");
    EXPECT_FALSE(fs::exists(folders.edit() + "other.txt"));
    EXPECT_EQ(informations(), (std::vector<std::string>{keptText(), keptText()}));

    // A later run starts on B and then opens A: the copy is offered and goes into A.
    MainState later;
    ListServices laterServices{later.vault, prompts, progress, folders, hooks, nullptr, later.filters};
    later.vault.path = vaultB;
    ASSERT_TRUE(later.list.loadVault(laterServices));
    prompts.queue(Answer::Yes);
    switchToVault(later, laterServices, results, vaultPath);

    EXPECT_EQ(prompts.texts().back(),
              "Working copies of items of this vault hold changes that are not stored in it:     \n\n" + copy() +
                  "     \n\nDo you want to synchronize them now?     ");
    EXPECT_EQ(revisions(vaultPath), checksumOf("as stored") + " " + checksumOf("edited in A"));
    EXPECT_EQ(revisions(vaultB), bHoldsTheItem ? checksumOf("as stored") : "");
    // Two rows: revision 1 and the newly added revision 2.
    EXPECT_EQ(later.list.total(), 2);
    ASSERT_FALSE(results.shown.empty());
    EXPECT_EQ(results.shown.back().lines, std::vector<std::string>{"Added as Revision 2: " + item});
    runCloseSequence(later, laterServices);
}

INSTANTIATE_TEST_SUITE_P(BHoldsTheSamePathOrNot, LeftBehindTest, ::testing::Bool());

// Nothing closes the first run. When the next run opens B, none of the left copies belong to B, so
// no question is asked and false is returned.
TEST_F(WorkingCopiesTest, TheEditsOfAKilledRunAreFoundWhenTheirVaultOpens) {
    openVault();
    openItemAndEdit("edited before the crash");
    // The run ends without closing; the next one starts on another vault, then opens A.
    MainState next;
    ListServices nextServices{next.vault, prompts, progress, folders, hooks, nullptr, next.filters};
    next.vault.path = vaultB;
    ASSERT_TRUE(next.list.loadVault(nextServices));
    EXPECT_FALSE(synchronizeLeftCopies(next, nextServices, results));
    EXPECT_TRUE(prompts.texts().empty());

    // Declining keeps the item in openedItems, so the synchronize at this run's close offers it
    // again. After it is stored there, the copy is removed.
    prompts.queue(Answer::No);
    switchToVault(next, nextServices, results, vaultPath);
    // Declined now: offered again when this run closes.
    EXPECT_EQ(next.openedItems, std::vector<std::string>{item});
    EXPECT_EQ(revisions(vaultPath), checksumOf("as stored"));

    prompts.queue(Answer::Yes);
    synchronizeOpenedFiles(next, nextServices, results);
    EXPECT_EQ(revisions(vaultPath), checksumOf("as stored") + " " + checksumOf("edited before the crash"));
    EXPECT_FALSE(fs::exists(copy()));
}

// Encryption makes a secure file named vaultPath plus "s", and the hooks then ask for its key. A
// nullopt key cancels the open, and the copy waits untouched.
TEST_F(WorkingCopiesTest, ASecureVaultTakesItsEditOnlyWhenItsKeyIsGiven) {
    const std::string key = "edit key 9";
    ASSERT_TRUE(encryptVaultFile(vaultPath, key, progress).ok);
    const std::string secure = vaultPath + "s";
    addVaultEncryption(hooks, prompts, progress);
    prompts.queueText(key);
    state.vault.path = secure;
    ASSERT_TRUE(state.list.loadVault(services));
    openItemAndEdit("edited in the secure vault");
    prompts.queue(Answer::No);  // not now
    switchTo(vaultB);

    // Without its key the vault does not open: the copy waits.
    prompts.queueText(std::nullopt);
    switchTo(secure);
    ASSERT_FALSE(state.vault.open);
    EXPECT_EQ(dir.read("prog/Edit/notes.txt"), "edited in the secure vault");

    // With the key given, the vault opens and Yes stores the edit as revision 2. repliesLeft is
    // false, which shows every queued reply was used, including the earlier No.
    prompts.queueText(key);
    prompts.queue(Answer::Yes);
    switchTo(secure);
    ASSERT_TRUE(state.vault.open);
    EXPECT_EQ(state.list.total(), 2);
    EXPECT_EQ(results.shown.back().lines, std::vector<std::string>{"Added as Revision 2: " + item});
    EXPECT_FALSE(prompts.repliesLeft());
    runCloseSequence(state, services);
}

// With every row deleted, synchronizing fails and the result log says so. The copy is kept with
// its edit and listed in the kept-copies notice.
TEST_F(WorkingCopiesTest, AnItemGoneFromItsVaultKeepsItsCopyAndSaysWhere) {
    openVault();
    openItemAndEdit("edited");
    executeIgnoringResult(state.vault.connection.get(), "delete from vault");
    prompts.queue(Answer::Yes);

    closeProgram();

    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(results.shown[0].lines,
              std::vector<std::string>{"Synchronize failed. " + item + " was not found in your vaul."});
    EXPECT_EQ(informations(), std::vector<std::string>{keptText()});
    EXPECT_EQ(dir.read("prog/Edit/notes.txt"), "edited");
}

// B's item with the same file name cannot be extracted over a copy that holds unstored changes, so
// an error is shown and nothing is recorded as opened. Back in A, opening its own item reuses the
// copy as it is.
TEST_F(WorkingCopiesTest, OpeningNeverOverwritesChangesNoVaultHas) {
    storeInB(item);
    openVault();
    openItemAndEdit("edited in A");
    prompts.queue(Answer::No);
    switchTo(vaultB);
    const size_t boxes = prompts.shown().size();

    // B's item of the same file name cannot take the copy's place.
    retrieval.openForEditing({item, 1});
    ASSERT_EQ(prompts.shown().size(), boxes + 1);
    EXPECT_EQ(prompts.shown().back().icon, Icon::Error);
    EXPECT_EQ(prompts.shown().back().text, "Unable to extract: notes.txt.     \nThe working copy " + copy() +
                                               " holds changes not yet stored in vault " + vaultPath + ".     ");
    EXPECT_EQ(dir.read("prog/Edit/notes.txt"), "edited in A");
    EXPECT_TRUE(state.openedItems.empty());

    // Its own item opens the copy as it is, edits and all.
    prompts.queue(Answer::No);
    switchTo(vaultPath);
    apps.opened.clear();
    retrieval.openForEditing({item, 1});
    EXPECT_EQ(dir.read("prog/Edit/notes.txt"), "edited in A");
    EXPECT_EQ(apps.opened, std::vector<std::string>{copy()});
    EXPECT_EQ(state.openedItems, std::vector<std::string>{item});
}

}  // namespace
}  // namespace arkelon::test
