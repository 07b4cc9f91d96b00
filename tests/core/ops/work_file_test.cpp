// The work file: a stored item written back into Temp under its own file name.
#include "core/ops/work_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/ops/store_file.h"
#include "core/settings/program_folders.h"
#include "core/store/item_key.h"
#include "support/opened_vault.h"
#include "support/scripted_progress.h"

namespace arkelon {
namespace {

// Besides writing the item, writeWorkFile clears Temp of anything else, so the stat of the
// left-over file must fail.
TEST(WorkFile, TheItemLandsAloneInTempUnderItsFileName) {
    test::OpenedVault vault;
    const ProgramFolders folders(vault.dir.file("Arkelon"));
    vault.dir.write("photo.png", "picture bytes");
    const std::vector<std::string> filters;
    // The item is stored under its full source path, and that path with revision 1 is the key
    // writeWorkFile reads.
    ASSERT_EQ(storeFile(vault.db(), vault.dir.file("photo.png"), {"d", "none", filters}).status, StoreStatus::Stored);
    ASSERT_TRUE(ensureFolder(folders.temp()));
    vault.dir.write("Temp/left over.txt", "old");

    test::ScriptedProgress progress;
    const WorkFile work = writeWorkFile(vault.db(), {vault.dir.file("photo.png"), 1}, folders, progress);
    ASSERT_TRUE(work.write) << work.write.reason;
    // folders.temp() ends in a separator, so plain concatenation gives the full path.
    EXPECT_EQ(work.path, folders.temp() + "photo.png");
    EXPECT_EQ(vault.dir.read("Temp/photo.png"), "picture bytes");
    struct stat info {};
    EXPECT_NE(::stat(vault.dir.file("Temp/left over.txt").c_str(), &info), 0);
}

// Names that end in a separator, in "." or "..", or are empty give no file name. A backslash
// counts as a separator too. The write fails and no path is returned.
TEST(WorkFile, StoredNamesThatNameNoFileInTempAreRefused) {
    test::OpenedVault vault;
    const ProgramFolders folders(vault.dir.file("Arkelon"));
    test::ScriptedProgress progress;
    for (const char* name : {"/p/folder/", "/p/..", "/p/.", "C:\\photos\\..", ""}) {
        SCOPED_TRACE(name);
        const WorkFile work = writeWorkFile(vault.db(), {name, 1}, folders, progress);
        EXPECT_FALSE(work.write);
        EXPECT_TRUE(work.path.empty());
    }
}

}  // namespace
}  // namespace arkelon
