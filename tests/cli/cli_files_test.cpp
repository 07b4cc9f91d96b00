// The tool against what it meets on disk: FIFOs and devices, damaged items, names holding a
// backslash, folders it may not read or write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "cli_fixture.h"
#include "core/store/connection.h"
#include "core/store/statement.h"
#include "support/vault_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;
using test::ChildSettings;
using test::CliRun;

// The tests build an expected error line by joining a path, a separator and one of these texts;
// std::string(...) is needed there because std::string has no operator+ taking a string_view.
constexpr std::string_view kNotRegular = "Error: Not a regular file";
constexpr std::string_view kDamaged = "Error: The item's content is damaged";

// Long enough for a slow sanitizer build, short enough that a hang shows quickly.
const ChildSettings kMustNotHang{.deadline = std::chrono::seconds(20)};

// A substring check, because standard error holds a summary line and other lines besides the one a
// test looks for.
bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Each test starts with docs/report.txt (5000 bytes) and an empty vault made by the real tool, so
// every command below also runs the tool's own create first.
class CliFilesTest : public ::testing::Test, public test::CliFixture {
protected:
    void SetUp() override {
        fs::create_directories(dir.file("docs"));
        dir.write("docs/report.txt", std::string(5000, 'r'));
        // A fatal failure here stops gtest from running the test body.
        ASSERT_EQ(cli({"create", vault}).status, 0);
    }

    // The file becomes a FIFO with nobody at its other end.
    void turnIntoFifo(const std::string& relative) const {
        // mkfifo fails on an existing path, so the regular file must go first.
        fs::remove(dir.file(relative));
        // With no writer, a blocking open or read of this FIFO waits forever; kMustNotHang turns
        // that into a timed-out run.
        ASSERT_EQ(::mkfifo(dir.file(relative).c_str(), 0644), 0);
    }
    // symlink_status judges the entry itself, so a link pointing at a FIFO would not count.
    bool isFifo(const std::string& relative) const { return fs::is_fifo(fs::symlink_status(dir.file(relative))); }

    // Every name in the folder, to show that nothing was left behind.
    std::vector<std::string> namesIn(const std::string& relative) const {
        std::vector<std::string> names;
        // directory_iterator skips . and .. but lists hidden entries, so a leftover temporary file
        // would show up; its order is unspecified, hence the sort.
        for (const auto& entry : fs::directory_iterator(dir.file(relative))) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Flips one byte of an item's stored content, at `offset` or where `inside` begins.
    void damage(const std::string& name, const std::string& inside = {}, size_t offset = 10) const {
        // Goes round the tool and edits the vault's row directly. An ASSERT failing here returns
        // only from this helper, while the calling test keeps running.
        Connection db;
        ASSERT_TRUE(db.open(vault));
        std::vector<unsigned char> content;
        {
            Statement select(db.get(), "select content from vault where name=?");
            select.bind(name);
            // The item must have a stored row, or nothing can be damaged.
            ASSERT_TRUE(select.nextRow(1));
            const auto blob = select.blob(0);
            content.assign(blob.begin(), blob.end());
        }
        // With `inside`, `offset` counts from where those plain bytes begin in the blob; for
        // example 100 means 100 bytes past the start of that text.
        if (!inside.empty()) {
            const std::vector<unsigned char> wanted(inside.begin(), inside.end());
            const auto at = std::search(content.begin(), content.end(), wanted.begin(), wanted.end());
            // Fails if the data is compressed or otherwise changed when stored, since the search
            // needs its raw bytes.
            ASSERT_NE(at, content.end()) << "the data is not stored as it is";
            offset += static_cast<size_t>(at - content.begin());
        }
        // at() throws if the offset lies past the blob's end. Flipping bit 0x20 turns a stored 'p'
        // into 'P', so the length stays the same and only the content changes.
        content.at(offset) ^= 0x20;
        Statement update(db.get(), "update vault set content=? where name=?");
        update.bindBlob(content).bind(name);
        ASSERT_TRUE(update.execute());
    }
};

// Reading a FIFO with no writer never begins, and /dev/zero never ends; both must be refused while
// report.txt is still added, giving exit status 1 and counts 1/0/2.
TEST_F(CliFilesTest, AddRefusesFifosAndDevicesInsteadOfWaitingForThem) {
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    const CliRun run = cli({"add", vault, "pipe", "/dev/zero", "docs/report.txt"}, kMustNotHang);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1);
    // The FIFO was named relative to the folder, yet the message carries the absolute path.
    EXPECT_TRUE(contains(run.err, "Unable to read " + dir.file("pipe") + ": " + std::string(kNotRegular))) << run.err;
    EXPECT_TRUE(contains(run.err, "Unable to read /dev/zero: " + std::string(kNotRegular))) << run.err;
    EXPECT_TRUE(contains(run.err, "Added 1, unchanged 0, failed 2.")) << run.err;
}

TEST_F(CliFilesTest, SyncReportsASourceThatBecameAFifoAndGoesOn) {
    dir.write("docs/notes.txt", "first words");
    ASSERT_EQ(cli({"add", vault, "docs", "-r"}).status, 0);
    turnIntoFifo("docs/report.txt");
    dir.write("docs/notes.txt", "second words");
    const CliRun run = cli({"sync", vault}, kMustNotHang);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1);
    // The whole standard output is compared, so the changed notes must be added as revision 2
    // before the failure is reported.
    EXPECT_EQ(run.out, "Synchronize Vault: " + vault + "\nAdded as Revision 2: " + dir.file("docs/notes.txt") +
                           "\nSynchronize failed. Error: Not a regular file " + dir.file("docs/report.txt") + "\n");
}

TEST_F(CliFilesTest, RestoreNeverWritesIntoAFifo) {
    dir.write("docs/notes.txt", "kept words");
    ASSERT_EQ(cli({"add", vault, "docs", "-r"}).status, 0);
    turnIntoFifo("docs/report.txt");
    // Deleting notes.txt gives restore something it must write, proving it goes on past the FIFO.
    fs::remove(dir.file("docs/notes.txt"));
    // Both runs must leave the FIFO in place; in the second run notes.txt already exists from the
    // first.
    for (const bool force : {false, true}) {
        std::vector<std::string> arguments{"restore", vault};
        if (force) arguments.emplace_back("--force");
        const CliRun run = cli(arguments, kMustNotHang);
        ASSERT_FALSE(run.timedOut) << force;
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, "Unable to restore: " + dir.file("docs/report.txt") + ". " +
                                          std::string(kNotRegular)))
            << run.err;
        EXPECT_TRUE(contains(run.err, ", failed 1.")) << run.err;
        EXPECT_TRUE(isFifo("docs/report.txt"));
        EXPECT_EQ(dir.read("docs/notes.txt"), "kept words");
    }
    // Nothing else, such as a partly written temporary file, is left in the folder.
    EXPECT_EQ(namesIn("docs"), (std::vector<std::string>{"notes.txt", "report.txt"}));
}

TEST_F(CliFilesTest, DamagedItemsAreNeverWrittenOut) {
    // One item stored as it is, one in a zip container whose entry is stored uncompressed
    // because random bytes do not shrink.
    std::mt19937 random(7);
    // Seed 7 makes the bytes the same on every run; the cast keeps only the low byte of each
    // 32-bit draw.
    std::string noise(3000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    dir.write("docs/noise.txt", noise);
    dir.write("docs/photo.jpg", std::string(4000, 'p'));
    ASSERT_EQ(cli({"add", vault, "docs", "-r"}).status, 0);
    // damage() searches for the raw noise bytes inside the zip, which works only because this item
    // went into that container.
    ASSERT_EQ(test::queryText(vault, "select type from vault where shortname='noise.txt'"), "zip");
    // Offset 10 falls inside the plain 'p' content, which is stored as it is.
    damage(dir.file("docs/photo.jpg"));
    // Offset 100 past the start of the noise bytes puts the flip inside the entry's data rather
    // than in the container's headers.
    damage(dir.file("docs/noise.txt"), noise.substr(0, 64), 100);

    fs::create_directories(dir.file("out"));
    for (const char* name : {"photo.jpg", "noise.txt"}) {
        // Both targets hold other text, so --force would overwrite them if the tool wrote out the
        // damaged content.
        dir.write(std::string("out/") + name, "the user's own file");
        dir.write(std::string("docs/") + name, "edited since");
        const CliRun extract = cli({"extract", vault, name, "--to", dir.file("out"), "--force"});
        EXPECT_EQ(extract.status, 1) << name;
        EXPECT_TRUE(contains(extract.err, std::string("Unable to extract: ") + name + ". " + std::string(kDamaged)))
            << extract.err;
        EXPECT_TRUE(dir.read(std::string("out/") + name) == "the user's own file") << name;
        const CliRun restore = cli({"restore", vault, name, "--force"});
        EXPECT_EQ(restore.status, 1) << name;
        EXPECT_TRUE(contains(restore.err, std::string(kDamaged))) << restore.err;
        EXPECT_TRUE(dir.read(std::string("docs/") + name) == "edited since") << name;
    }
    // No partial or temporary files are left next to the targets.
    EXPECT_EQ(namesIn("out"), (std::vector<std::string>{"noise.txt", "photo.jpg"}));
    EXPECT_EQ(namesIn("docs"), (std::vector<std::string>{"noise.txt", "photo.jpg", "report.txt"}));
}

TEST_F(CliFilesTest, ABackslashIsPartOfALinuxFileName) {
    const std::string name = "we\\ird.txt";
    dir.write("docs/" + name, "odd name, plain words");
    ASSERT_EQ(cli({"add", vault, "docs/" + name}).status, 0);
    // The backslash stays in the stored short name rather than being taken as a path separator.
    EXPECT_EQ(test::queryText(vault, "select shortname from vault"), name);
    fs::remove(dir.file("docs/" + name));

    const CliRun restore = cli({"restore", vault});
    EXPECT_EQ(restore.status, 0) << restore.err;
    EXPECT_EQ(dir.read("docs/" + name), "odd name, plain words");
    // The sort puts "report.txt" before the odd name because 'r' comes before 'w'.
    EXPECT_EQ(namesIn("docs"), (std::vector<std::string>{"report.txt", name}));

    fs::create_directories(dir.file("out"));
    const CliRun extract = cli({"extract", vault, name, "--to", dir.file("out")});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(dir.read("out/" + name), "odd name, plain words");
}

// The folder tree an ordinary user works in, when the test runs as root: the user must be
// able to reach it.
void openToEveryone(const std::string& path) { fs::permissions(path, fs::perms::all); }

TEST_F(CliFilesTest, RecursiveAddGoesOnPastAFolderItCannotRead) {
    if (!test::canRunAsOrdinaryUser()) GTEST_SKIP() << "no ordinary user to run as";
    // The ordinary user must be able to reach the folder and to write the vault.
    openToEveryone(dir.path());
    openToEveryone(vault);
    std::vector<std::string> expected;
    // Five folders of three files make 15, and three more are written below. The 3 files in locked
    // cannot be read, which leaves 15 added and the one folder as the single failure.
    for (const char* folder : {"tree", "tree/a", "tree/a/deep", "tree/b", "tree/locked"}) {
        fs::create_directories(dir.file(folder));
        openToEveryone(dir.file(folder));
        for (int i = 0; i < 3; ++i) {
            const std::string file = std::string(folder) + "/file" + std::to_string(i) + ".txt";
            dir.write(file, "words of " + file);
            fs::permissions(dir.file(file), fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
        }
    }
    dir.write("tree/top.txt", "top");
    dir.write("tree/a/more.txt", "more");
    dir.write("tree/b/last.txt", "last");
    // With no permissions at all, the ordinary user cannot list the folder.
    fs::permissions(dir.file("tree/locked"), fs::perms::none);

    const CliRun run = cli({"add", vault, "tree", "-r"}, {.asOrdinaryUser = true});
    // Access is given back before any check, so a failing expectation cannot leave behind a folder
    // with no permissions.
    fs::permissions(dir.file("tree/locked"), fs::perms::owner_all);

    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        contains(run.err, "Unable to read the folder " + dir.file("tree/locked") + ": Error: Permission denied"))
        << run.err;
    EXPECT_TRUE(contains(run.err, "Added 15, unchanged 0, failed 1.")) << run.err;
    // None of the locked folder's files may be in the vault.
    EXPECT_EQ(test::queryText(vault, "select count() from vault where name like '%/locked/%'"), "0");
    EXPECT_EQ(test::queryText(vault, "select count() from vault"), "15");
}

TEST_F(CliFilesTest, CreateNeedsNoWritableProgramFolderAndSaysWhyItFails) {
    if (!test::canRunAsOrdinaryUser()) GTEST_SKIP() << "no ordinary user to run as";
    // The program installed system-wide: its folder belongs to someone else.
    openToEveryone(dir.path());
    fs::create_directories(dir.file("installed"));
    fs::copy_file(ARKELON_CLI_PATH, dir.file("installed/arkelon-cli"));
    // Others may read and enter the folder but not write to it, like a program installed
    // system-wide.
    fs::permissions(dir.file("installed"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(dir.file("mine"));
    openToEveryone(dir.file("mine"));
    fs::create_directories(dir.file("theirs"));
    const ChildSettings user{.program = dir.file("installed/arkelon-cli"), .asOrdinaryUser = true};
    // When the test is not root, the owner's write bit is removed as well, so no one running the
    // copy can write beside it.
    if (::geteuid() != 0) fs::permissions(dir.file("installed"), fs::perms::owner_write, fs::perm_options::remove);

    const CliRun created = cli({"create", dir.file("mine/new.ddb")}, user);
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(test::queryText(dir.file("mine/new.ddb"), "select count() from vault"), "0");
    // Creating the vault leaves nothing else in the target folder.
    EXPECT_EQ(namesIn("mine"), std::vector<std::string>{"new.ddb"});
    // Nothing is written next to the program.
    EXPECT_EQ(namesIn("installed"), std::vector<std::string>{"arkelon-cli"});

    // Owned by the test's user and not writable by others, so the ordinary user may not create a
    // file here.
    fs::permissions(dir.file("theirs"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    const CliRun refused = cli({"create", dir.file("theirs/new.ddb")}, user);
    // Write access goes back before the checks, so a failure cannot leave folders that are hard to
    // clean up.
    fs::permissions(dir.file("installed"), fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(dir.file("theirs"), fs::perms::owner_all);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "arkelon-cli: Unable to create new Vault.\nError: Permission denied\n");
}

}  // namespace
}  // namespace arkelon
