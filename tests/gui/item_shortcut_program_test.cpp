// Item shortcuts launched through the real program, as a desktop starts them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "../app/sync_fixture.h"
#include "support/program_run.h"
#include "support/vault_fixture.h"
#include "support/writing_process.h"

namespace arkelon::test {
namespace {

namespace fs = std::filesystem;

// Stores three revisions of doc.txt before each test. Revision 3, "third", is the newest, so a
// stored edit becomes revision 4.
class ItemShortcutProgramTest : public SyncFixture {
protected:
    ItemShortcutProgramTest() {
        // Each launch is pointed at this folder through ARKELON_LOCK_DIR, so its lock files stay
        // inside the test folder.
        fs::create_directories(dir.file("lock"));
        std::error_code linked;
        // Runs the built program from prog/. It tries a hard link first and copies the file if
        // linking fails, as it does when the two paths are on different file systems.
        fs::create_hard_link(ARKELON_PATH, program, linked);
        if (linked) fs::copy_file(ARKELON_PATH, program);
        // doc keeps what storeContent returns for the first store; the tests use it as the file's
        // own path, the one read back as src/doc.txt.
        doc = storeContent("doc.txt", "first", 1);
        storeContent("doc.txt", "second", 2);
        storeContent("doc.txt", "third", 3);
    }

    // Without a display the boxes go to standard error.
    ProgramRun launch(const std::string& datText, const ErrorsWatch& watchErrors = {}) const {
        // Rewrites prog/doc.dat on every call, so each launch reads only the text given to it.
        dir.write("prog/doc.dat", datText);
        return launchFile(dir.file("prog/doc.dat"), watchErrors);
    }
    ProgramRun launchFile(const std::string& dat, const ErrorsWatch& watchErrors = {}) const {
        // Unsets every display variable so the program finds no display, and passes the optional
        // watcher on to the run.
        return runProgram(program, {dat}, dir.path(),
                          {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"XDG_RUNTIME_DIR", std::nullopt},
                           {"ARKELON_LOCK_DIR", dir.file("lock")}},
                          {}, watchErrors);
    }

    std::string datFor(const std::string& vault, int revision) const {
        // For example, datFor(vaultPath, 2) gives "Vault:<vaultPath>\nFile:<doc>\nRevision:2".
        return "Vault:" + vault + "\nFile:" + doc + "\nRevision:" + std::to_string(revision);
    }

    std::string program = dir.file("prog/Arkelon");
    std::string doc;
};

// The trailing spaces belong to the message; tests match it with the file path appended.
constexpr std::string_view kExtracted = "File was extracted successfully.     \nLocation: ";

TEST_F(ItemShortcutProgramTest, AMissingFileGetsTheNewestRevisionWhateverTheLineOrder) {
    // The second parameter file uses CRLF line ends, an extra Comment line, the reverse line order
    // and a first Vault line that points nowhere. Both files must still bring back "third", the
    // newest revision, even though they ask for revisions 2 and 1.
    const std::vector<std::string> dats{
        datFor(vaultPath, 2),
        "Comment: ours\r\nRevision:1\r\nFile:" + doc + "\r\nVault:/nowhere.ddb\r\nVault:" + vaultPath + "\r\n",
    };
    for (const std::string& dat : dats) {
        fs::remove(doc);
        const ProgramRun run = launch(dat);
        EXPECT_NE(run.err.find(std::string(kExtracted) + doc), std::string::npos) << run.err;
        EXPECT_EQ(dir.read("src/doc.txt"), "third");
    }
    // Extracting a missing file adds no revision, so the count stays at the three stored by the
    // constructor.
    EXPECT_EQ(count("select count() from vault"), 3);
}

TEST_F(ItemShortcutProgramTest, AnEditIsStoredBeforeTheFileIsOpened) {
    dir.write("src/doc.txt", "edited in place");
    const ProgramRun run = launch(datFor(vaultPath, 1));
    EXPECT_NE(run.err.find(std::string(kExtracted) + doc), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("src/doc.txt"), "edited in place");
    // The local edit is stored as revision 4 and the file keeps its edited text, even though the
    // parameter file asks for revision 1.
    EXPECT_EQ(count("select count() from vault where revision=4 and keyword='Arkelon Synchronized'"), 1);
}

// Emptying the file is an edit like any other: stored, then the file is opened as it is.
TEST_F(ItemShortcutProgramTest, AnEmptiedFileIsStoredBeforeItIsOpened) {
    dir.write("src/doc.txt", "");
    const ProgramRun run = launch(datFor(vaultPath, 3));
    EXPECT_NE(run.err.find(std::string(kExtracted) + doc), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("holds changes"), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("src/doc.txt"), "");
    EXPECT_EQ(count("select count() from vault where revision=4 and regsize=0 and keyword='Arkelon Synchronized'"), 1);
}

TEST_F(ItemShortcutProgramTest, AFileHoldingTheNewestRevisionIsOpenedAsItIs) {
    // The unchanged 0640 permissions show that a file already holding the newest content is not
    // rewritten.
    fs::permissions(doc, fs::perms(0640));
    const ProgramRun run = launch(datFor(vaultPath, 1));
    EXPECT_NE(run.err.find(std::string(kExtracted) + doc), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("src/doc.txt"), "third");
    EXPECT_EQ(fs::status(doc).permissions(), fs::perms(0640));
    EXPECT_EQ(count("select count() from vault"), 3);
}

// Another program holds the vault for the whole launch: the edit cannot be stored, so the
// file must not be replaced by an older revision.
TEST_F(ItemShortcutProgramTest, AnEditThatCouldNotBeStoredIsLeftAlone) {
    dir.write("src/doc.txt", "edit nobody stored");
    // BEGIN IMMEDIATE keeps the database write lock on this connection for the whole launch; the
    // rollback and close come only after the run returns.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(vaultPath.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const ProgramRun run = launch(datFor(vaultPath, 3));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Unable to extract: doc.txt."), std::string::npos) << run.err;
    // Exit status 1 with no success message means the launch stopped before touching the file.
    EXPECT_EQ(run.err.find(kExtracted), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("src/doc.txt"), "edit nobody stored");
}

// A vault another program lets go of within the wait is synchronized, not given up on.
TEST_F(ItemShortcutProgramTest, ABrieflyBusyVaultIsWaitedFor) {
    dir.write("src/doc.txt", "edited while the vault was busy");
    // Another process holds the vault exclusively until it is killed.
    WritingProcess writer(vaultPath, Writer::Exclusive);
    ASSERT_TRUE(writer.started());
    // Let go once the launch says that it waits.
    bool released = false;
    // The watcher sees the error output as it grows. It kills the writer once, the first time the
    // waiting message shows up; the flag stops a second kill.
    const ProgramRun run = launch(datFor(vaultPath, 3), [&](const std::string& errors) {
        if (released || errors.find("Waiting for it - Please wait...") == std::string::npos) return;
        writer.kill();
        released = true;
    });
    EXPECT_TRUE(released) << run.err;
    EXPECT_NE(run.err.find(std::string(kExtracted) + doc), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("src/doc.txt"), "edited while the vault was busy");
    EXPECT_EQ(count("select count() from vault where revision=4"), 1);
}

// Held for longer than the launch waits: it says that it waits, then that the vault is busy.
TEST_F(ItemShortcutProgramTest, AVaultHeldThroughTheWaitIsSaidToBeInUse) {
    WritingProcess writer(vaultPath, Writer::Exclusive);
    ASSERT_TRUE(writer.started());
    const ProgramRun run = launch(datFor(vaultPath, 3));
    EXPECT_EQ(run.status, 1);
    // The waiting message must come before the in-use message, which shows that the launch waited
    // first and only then gave up.
    const size_t waiting = run.err.find("Arkelon: v.ddb is in use by another program. Waiting for it - Please wait...");
    const size_t inUse = run.err.find("Unable to extract: doc.txt.\nv.ddb is in use by another program.");
    EXPECT_NE(waiting, std::string::npos) << run.err;
    EXPECT_NE(inUse, std::string::npos) << run.err;
    EXPECT_LT(waiting, inUse) << run.err;
    // A busy vault must not be reported as a file missing from it.
    EXPECT_EQ(run.err.find("not in the vault"), std::string::npos) << run.err;
}

TEST_F(ItemShortcutProgramTest, RefusedParameterFiles) {
    // The cases are a .DDBS vault, which is refused as secure, a file with no Revision line, and
    // an empty Vault value.
    const struct {
        std::string dat;
        std::string message;
    } cases[] = {
        {datFor(dir.file("v.DDBS"), 1), "Item Shortcuts are not allowed to access secure vaults.     "},
        {"Vault:" + vaultPath + "\nFile:" + doc + "\n", "Shortcuts parameters are not valid.      "},
        {"Vault:\nFile:" + doc + "\nRevision:1", "Shortcuts parameters are not valid.      "},
    };
    for (const auto& each : cases) {
        // Removing doc first lets the check at the end show that nothing was extracted.
        fs::remove(doc);
        const ProgramRun run = launch(each.dat);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(each.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(doc));
    }
    // A parameter file that does not exist fails with the system's error text.
    const ProgramRun missing = launchFile(dir.file("prog/none.dat"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Error: No such file or directory"), std::string::npos) << missing.err;
}

TEST_F(ItemShortcutProgramTest, AVaultThatCannotBeOpenedEndsSilently) {
    fs::remove(doc);
    // gone.ddb does not exist; the run exits with status 1 and no extraction message, and no file
    // is created.
    const ProgramRun run = launch(datFor(dir.file("gone.ddb"), 1));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("Unable to extract"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(doc));
}

}  // namespace
}  // namespace arkelon::test
