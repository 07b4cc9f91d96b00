// Find Vault Item: the dialog's rules, the command, and the window's cache as the source of
// what it finds, checked against the vault itself after every kind of change.
#include "app/find_item.h"

#include <algorithm>
#include <fstream>

#include "app/add_file.h"
#include "app/item_removal.h"
#include "app/item_retrieval.h"
#include "core/store/item_queries.h"
#include "item_commands_fixture.h"

namespace arkelon {
namespace {

// Builds count items with row keys "/d/itemN|1" and names "itemN". Every item shares the prefix
// "item", so any prefix of that word lists all of them.
std::vector<FoundItem> lettered(int count) {
    std::vector<FoundItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({"/d/item" + std::to_string(i) + "|1", "item" + std::to_string(i), "none", "none", "none", "1"});
    return items;
}

TEST(FindItemRulesTest, TextLimitSelectionAndInstantResults) {
    test::ScriptedPrompts prompts;
    FindItemRules rules(lettered(100), prompts);
    // A one-character text is kept but lists nothing; two characters list all 100 items.
    EXPECT_EQ(rules.textChanged("i"), "i");
    EXPECT_TRUE(rules.shown().empty());
    rules.textChanged("it");
    EXPECT_EQ(rules.shown().size(), 100u);
    // Extract with no selection shows a prompt and returns nothing.
    EXPECT_EQ(rules.extract(), std::nullopt);
    // moveSelection clamps to the listed rows: -1 stays at 0, and +500 from 0 stops at 99.
    rules.moveSelection(-1);
    EXPECT_EQ(rules.selected(), 0);
    rules.moveSelection(500);
    EXPECT_EQ(rules.selected(), 99);
    EXPECT_EQ(rules.extract(), "/d/item99|1");
    EXPECT_EQ(rules.doubleClick(3), "/d/item3|1");

    // No keeps the box off; Yes limits every later listing to 30 rows.
    EXPECT_FALSE(rules.instantClicked(true));
    prompts.queue(Answer::Yes);
    EXPECT_TRUE(rules.instantClicked(true));
    // Turning Instant Results on leaves the current listing alone; only the next text change trims
    // it to 30 rows.
    EXPECT_EQ(rules.shown().size(), 100u);
    rules.textChanged("ite");
    EXPECT_EQ(rules.shown().size(), 30u);
    // Unchecking returns false without a prompt, so the list below holds just the two
    // confirmations.
    EXPECT_FALSE(rules.instantClicked(false));

    const std::string pasted(95, 'x');
    // A 95-character paste is cut to 90 characters with one prompt.
    EXPECT_EQ(rules.textChanged(pasted), std::string(90, 'x'));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{
                                   "Please select a vault item first.     ",
                                   "Instant Results will limit your search to the top 30 vault items.     \n"
                                   "Do you want to activate Instant Results now?     ",
                                   "Instant Results will limit your search to the top 30 vault items.     \n"
                                   "Do you want to activate Instant Results now?     ",
                                   "Max vault search string size is: 90 characters.     "}));
}

class FindItemCommandTest : public test::ItemCommandsTest {
protected:
    // What the vault itself holds, as the results would show it, in key order.
    std::vector<std::string> oracle() const {
        std::vector<std::string> rows;
        // Each row has the same layout as the ones searched() builds, so the two sorted lists can
        // be compared element by element.
        forEachFindableItem(state.vault.connection.get(), [&](const ItemRecord& record) {
            rows.push_back(record.name + "|" + std::to_string(record.revision) + " " + shortName(record.name) + " " +
                           record.description + " " + record.label + " " + record.category);
        });
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::vector<std::string> searched() const {
        std::vector<std::string> rows;
        for (const FoundItem& item : findableItems(state))
            rows.push_back(item.rowKey + " " + item.fileName + " " + item.description + " " + item.label + " " +
                           item.category);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    bool cacheIsWhole() const {
        // The cache counts as whole when it holds exactly as many rows as the vault table.
        return static_cast<int>(state.list.cache().size()) ==
               std::stoi(test::queryText(path, "select count() from vault"));
    }

    ItemRetrieval retrieval{context, apps, resultLog};
};

TEST_F(FindItemCommandTest, RefusedWithoutAVaultOrItems) {
    // The first call finds no vault and the second finds an empty one, each with one prompt.
    findVaultItem(state, prompts, retrieval, [](FindItemRules&) -> std::optional<std::string> { return {}; });
    load();
    findVaultItem(state, prompts, retrieval, [](FindItemRules&) -> std::optional<std::string> { return {}; });
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Please open a vault first.      ",
                                                         "Please add at least one item to your vault first.      "}));
}

TEST_F(FindItemCommandTest, TheChosenRevisionOpensForEditingOnce) {
    store({{"/docs/report.txt", "first", "NONE", 1}, {"/docs/report.txt", "second", "NONE", 2}});
    load();
    for (const char* key : {"/docs/report.txt|1", "/docs/report.txt|2"}) {
        findVaultItem(state, prompts, retrieval, [&](FindItemRules& rules) -> std::optional<std::string> {
            // Upper-case "REP" lists both revisions, so matching ignores case.
            rules.textChanged("REP");
            EXPECT_EQ(rules.shown().size(), 2u);
            return key;
        });
    }
    // Choosing both revisions in turn leaves the second revision's text in the edit copy. The item
    // is listed once in openedItems, while an app is opened for each choice.
    std::ifstream copy(folders.edit() + "report.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "second") << ::testing::PrintToString(prompts.texts());
    EXPECT_EQ(state.openedItems, std::vector<std::string>{"/docs/report.txt"});
    EXPECT_EQ(apps.opened.size(), 2u);
}

TEST_F(FindItemCommandTest, TheCacheFindsWhatTheVaultHoldsAfterEveryChange) {
    store({{"/docs/a.txt", "a"}, {"/docs/b.txt", "b", "TAXES"}, {"/docs/c.txt", "c"}});
    load();
    EXPECT_TRUE(cacheIsWhole());
    EXPECT_EQ(searched(), oracle());

    ItemRemoval removal{context};
    // Confirms the removal prompt.
    prompts.queue(Answer::Yes);
    removal.remove({1});
    EXPECT_TRUE(cacheIsWhole());
    EXPECT_EQ(searched(), oracle());

    dir.write("pc/new.txt", "new");
    AddContext add{state.vault, prompts, progress, state.changeLog, state.filters, state.list.shownCategory()};
    AddOutcome outcome;
    addFile(add, outcome, source("new.txt"), "fresh", "none", false);
    // applyAdded brings the new item into the cache, so the cache is whole again.
    state.list.applyAdded(services, outcome);
    EXPECT_TRUE(cacheIsWhole());
    EXPECT_EQ(searched(), oracle());

    // An incomplete cache is not searched: the vault's rows are read once instead.
    state.list.clear();
    EXPECT_EQ(searched(), oracle());
}

}  // namespace
}  // namespace arkelon
