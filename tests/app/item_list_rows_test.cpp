#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/item_list.h"
#include "app/program_folders.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"
#include "vault/open_vault.h"

namespace arkelon {
namespace {

class ItemListRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeEmptyVault(path);
        test::insertItems(path, {{"/d/a.txt", 0, "x", 1, "Work"}, {"/d/a.txt", 1, "x", 1, "Work"},
                                 {"/d/b.txt", 0, "x", 1, "Home"}, {"/d/c.txt", 0, "x", 1, "Home"}});
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "insert into categories values ('Home'),('Work')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        vault.path = path;
        ASSERT_TRUE(list.loadVault(services));
    }
    std::vector<std::string> keys(const std::vector<RowRef>& rows) const {
        std::vector<std::string> result;
        for (const RowRef& row : rows) result.push_back(row->rowKey);
        return result;
    }

    test::TempDir dir;
    std::string path = dir.file("v.ddb");
    ProgramFolders folders{dir.file("Arkelon")};
    OpenVault vault;
    VaultHooks hooks;
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    std::vector<std::string> filters;
    ListServices services{vault, prompts, progress, folders, hooks, {}, filters};
    ItemList list;
};

TEST_F(ItemListRowsTest, RemovedRowLeavesListAndCache) {
    list.showCategory(services, 1);
    ASSERT_EQ(keys(list.rows()), (std::vector<std::string>{"/d/b.txt|0", "/d/c.txt|0"}));
    list.removeRow(1);
    list.removeRow(5);
    EXPECT_EQ(keys(list.rows()), std::vector<std::string>{"/d/b.txt|0"});
    EXPECT_EQ(keys(list.cache()), (std::vector<std::string>{"/d/a.txt|1", "/d/a.txt|0", "/d/b.txt|0"}));
}

TEST_F(ItemListRowsTest, SelectionMovesToTheRowAboveTheRemovedOne) {
    const std::pair<int, int> cases[] = {{2, 1}, {0, 0}, {4, 3}};
    for (const auto& [removed, selected] : cases) {
        list.selectAbove(removed);
        EXPECT_EQ(list.selectedRow(), selected) << removed;
    }
    while (!list.rows().empty()) list.removeRow(0);
    list.selectAbove(0);
    EXPECT_EQ(list.selectedRow(), -1);
}

TEST_F(ItemListRowsTest, EveryCachedRowReplacesCategoryAndFilter) {
    list.showCategory(services, 2);
    ASSERT_TRUE(list.applyFilter(services, FilterMode::FileNames, "a.txt"));
    ASSERT_EQ(list.rows().size(), 2u);
    list.showEveryCachedRow();
    EXPECT_FALSE(list.filterOn());
    EXPECT_EQ(list.categoryIndex(), 0);
    EXPECT_EQ(keys(list.rows()), keys(list.cache()));
    EXPECT_EQ(list.selectedRow(), 0);
}

}  // namespace
}  // namespace arkelon
