// The Import dialog's logic on real files: sources listed, rows imported, the log shown and the
// window's list and change log updated.
#include "app/import_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "item_commands_fixture.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) { return std::string(ARKELON_ARCHIVE_FIXTURES) + "/" + name; }

class ImportCommandTest : public test::ItemCommandsTest {
protected:
    void SetUp() override {
        store({{source("mine.txt"), "mine", "none", 1}});
        load();
        test::writeEmptyVault(other);
        test::insertItems(other, {{"/x/a.txt", 3, "AAA", 3, "Work", "about a", "red"}});
    }
    std::string other = dir.file("other.ddb");
    ImportCommand command{context, resultLog};
};

TEST_F(ImportCommandTest, VaultRowsAreListedImportedAndAppendedToTheList) {
    command.openSource(other);
    ASSERT_EQ(command.rows().size(), 1u);
    EXPECT_EQ(command.rows()[0].fileName, "a.txt");
    prompts.queue(Answer::Yes);
    EXPECT_TRUE(command.importRows({0}));
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"Do you want to import selected items into your current vault?     "});
    finishImport(context, command);
    EXPECT_EQ(shownKeys(), (std::vector<std::string>{source("mine.txt") + "|1", "/x/a.txt|3"}));
    EXPECT_EQ(state.list.total(), 2);
    EXPECT_EQ(logActions(), "Imported items from: other.ddb");
}

TEST_F(ImportCommandTest, TheOpenVaultUnderAnotherNameIsRefused) {
    fs::create_directory(dir.file("sub"));
    command.openSource(dir.path() + "sub/../v.ddb");
    EXPECT_TRUE(command.rows().empty());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The vault can not be the same as your current vault.     "});
}

TEST_F(ImportCommandTest, ArchiveProblemsGoToTheImportLog) {
    command.openSource(fixture("rar5_hostile.rar"));
    ASSERT_EQ(command.rows().size(), 5u);
    prompts.queue(Answer::Yes);
    EXPECT_TRUE(command.importRows({0, 1, 2, 3, 4}));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Import Log");
    EXPECT_EQ(resultLog.shown[0].lines.size(), 4u);
    ASSERT_EQ(command.imported().items.size(), 1u);
    EXPECT_EQ(command.imported().items[0].row.rowKey, folders.temp() + "ok.txt|1");
    command.openSource(fixture("rar4_hdrenc.rar"));
    EXPECT_EQ(prompts.texts().back(), "This Rar Archive is password protected.     ");
}

// A big archive takes a while to list: its entries count on the bar and the status line as they
// are read, folders only on the bar; the bar is gone once the list is there.
TEST_F(ImportCommandTest, ArchivesAreListedWithTheirProgress) {
    struct Case {
        std::string archive;
        std::vector<std::string> statuses;
        int count;
    };
    const Case cases[] = {
        {fixture("tricky.zip"),
         {"Loading Zip Archive: tricky.zip", "Loading 2 ( file.txt ) from a list of 7...",
          "Loading 3 ( File.txt ) from a list of 7...", "Loading 4 ( evil.txt ) from a list of 7...",
          "Loading 5 ( evil.txt ) from a list of 7...", "Loading 6 ( dir\\win.txt ) from a list of 7...",
          "Loading 7 ( ünïcode.txt ) from a list of 7...", ""},
         7},
        {fixture("rar5.rar"), {"Loading Rar Archive: rar5.rar", "Loading docs/readme.txt", "Loading hello.txt", ""}, 3},
    };
    for (const Case& c : cases) {
        test::ScriptedProgress own;
        command.useProgress(own);
        command.openSource(c.archive);
        EXPECT_EQ(own.statuses, c.statuses) << c.archive;
        EXPECT_EQ(own.range, std::make_pair(0, c.count)) << c.archive;
        ASSERT_FALSE(own.positions.empty());
        EXPECT_EQ(own.positions[own.positions.size() - 2], c.count) << c.archive;
        EXPECT_EQ(own.positions.back(), 0);
        EXPECT_FALSE(own.barVisible);
        EXPECT_EQ(command.rows().size(), static_cast<size_t>(c.statuses.size() - 2)) << c.archive;
    }
    EXPECT_TRUE(progress.statuses.empty()) << "the main window's status line stays as it was";
}

}  // namespace
}  // namespace arkelon
