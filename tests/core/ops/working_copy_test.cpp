// Working copies in the Edit folder and the records of where they came from.
#include "core/ops/working_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/pack/checksum.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

// Fixture around one temporary folder whose Edit subfolder holds the working copies. `edit` keeps
// its trailing slash so that file names can be appended directly.
class WorkingCopyTest : public ::testing::Test {
protected:
    // Writes Edit/<fileName> with `content` and records it as `item` of `vault`, as written.
    WorkingCopy copyOf(const std::string& fileName, const std::string& content, const std::string& vault,
                       const std::string& item) {
        dir.write("Edit/" + fileName, content);
        const std::string path = edit + fileName;
        // The recorded checksum is that of the content just written, which is what later change
        // checks compare against.
        const WorkingCopy copy{path, vaultIdentity(vault), item, checksumText(fileChecksum(path))};
        // recordWorkingCopy returns 0 on success. EXPECT rather than ASSERT lets the helper still
        // return the copy when recording fails.
        EXPECT_EQ(recordWorkingCopy(edit, copy), 0);
        return copy;
    }
    bool present(const std::string& fileName) const { return fs::exists(edit + fileName); }

    test::TempDir dir;
    // `dir` is declared first, so it is constructed before this initializer calls dir.path().
    std::string edit = dir.path() + "Edit/";
};

TEST_F(WorkingCopyTest, TheRecordSaysWhereTheCopyCameFrom) {
    // Names with blanks, line ends and a "|" are kept exactly.
    const std::string vault = dir.file("vaults/my a.ddb");
    // The item name holds a newline and a "|", so the record format must not split on either.
    const std::string item = "/home/ann/odd\nname|2.txt";
    copyOf("odd\nname|2.txt", "text", vault, item);

    const auto record = recordedCopy(edit, "odd\nname|2.txt");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->path, edit + "odd\nname|2.txt");
    EXPECT_EQ(record->vault, vault);
    EXPECT_EQ(record->item, item);
    EXPECT_EQ(record->checksum, checksumText(fileChecksum(edit + "odd\nname|2.txt")));
    // A file that was never recorded gives an empty optional, not a default record.
    EXPECT_FALSE(recordedCopy(edit, "never opened.txt"));
}

// Only new, non-empty content that differs from what was stored counts. Emptying the copy or
// deleting it reports no changes.
TEST_F(WorkingCopyTest, OnlyContentNoVaultHoldsCountsAsChanges) {
    const struct {
        const char* name;
        const char* edited;  // nullptr: the copy is deleted
        bool changes;
    } cases[] = {
        {"untouched.txt", "as stored", false},
        {"edited.txt", "a new sentence", true},
        {"emptied.txt", "", false},
        {"deleted.txt", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingCopy copy = copyOf(c.name, "as stored", dir.file("v.ddb"), std::string("/docs/") + c.name);
        if (c.edited)
            dir.write(std::string("Edit/") + c.name, c.edited);
        else
            fs::remove(copy.path);
        // holdsChanges takes the copy as recorded, with its stored checksum, and looks at the
        // file's current state on disk.
        EXPECT_EQ(holdsChanges(copy), c.changes);
    }
}

TEST_F(WorkingCopyTest, ASynchronizedCopyHoldsNoMoreChanges) {
    const WorkingCopy copy = copyOf("plan.txt", "draft", dir.file("v.ddb"), "/docs/plan.txt");
    dir.write("Edit/plan.txt", "final");
    // The record is reread from the folder each time, so each result reflects what is stored there
    // at that moment.
    ASSERT_TRUE(holdsChanges(*recordedCopy(edit, "plan.txt")));
    // After markSynchronized, the same edited content on disk no longer counts as a change.
    ASSERT_EQ(markSynchronized(edit, copy), 0);
    EXPECT_FALSE(holdsChanges(*recordedCopy(edit, "plan.txt")));
}

TEST_F(WorkingCopyTest, EmptyingKeepsOnlyCopiesHoldingChanges) {
    copyOf("edited.txt", "as stored", dir.file("a.ddb"), "/docs/edited.txt");
    copyOf("untouched.txt", "as stored", dir.file("b.ddb"), "/docs/untouched.txt");
    dir.write("Edit/edited.txt", "changed");
    dir.write("Edit/no record.txt", "a file the program did not record");
    fs::create_directories(edit + "folder");

    // Removes unchanged recorded copies together with their records, and removes unrecorded files.
    // It leaves subfolders alone and returns the copies it kept.
    const std::vector<WorkingCopy> kept = emptyEditFolder(edit);

    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].path, edit + "edited.txt");
    EXPECT_EQ(kept[0].vault, dir.file("a.ddb"));
    EXPECT_TRUE(present("edited.txt"));
    EXPECT_TRUE(recordedCopy(edit, "edited.txt"));
    EXPECT_FALSE(present("untouched.txt"));
    EXPECT_FALSE(recordedCopy(edit, "untouched.txt"));
    EXPECT_FALSE(present("no record.txt"));
    EXPECT_TRUE(present("folder"));
    // Afterwards copiesHoldingChanges agrees with what emptying returned.
    EXPECT_EQ(copiesHoldingChanges(edit).size(), 1u);
}

// cameFrom matches the vault file itself, so a symlinked folder or a ".." detour still names the
// same vault.
TEST_F(WorkingCopyTest, AVaultIsKnownByEveryPathToItsFile) {
    fs::create_directories(dir.file("vaults"));
    dir.write("vaults/a.ddb", "");
    fs::create_symlink(dir.file("vaults"), dir.file("link"));
    const WorkingCopy copy = copyOf("a.txt", "x", dir.file("vaults/a.ddb"), "/docs/a.txt");

    EXPECT_TRUE(cameFrom(copy, dir.file("link/a.ddb")));
    EXPECT_TRUE(cameFrom(copy, dir.file("vaults/../vaults/a.ddb")));
    EXPECT_FALSE(cameFrom(copy, dir.file("vaults/b.ddb")));
    // Still there, the plain vault is not the secure one beside it.
    EXPECT_FALSE(cameFrom(copy, dir.file("vaults/a.ddbs")));
    // Converted into a secure vault when it closed: the copy follows it.
    fs::rename(dir.file("vaults/a.ddb"), dir.file("vaults/a.ddbs"));
    EXPECT_TRUE(cameFrom(copy, dir.file("vaults/a.ddbs")));
}

}  // namespace
}  // namespace arkelon
