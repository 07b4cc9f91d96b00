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

}  // namespace
}  // namespace arkelon
