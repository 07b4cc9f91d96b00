// The Load button's flow into a real vault: search, strike hits, load.
#include "app/power_load.h"

#include <gtest/gtest.h>

#include "folder_load_fixture.h"

namespace arkelon {
namespace {

using namespace test;

class PowerLoadTest : public FolderLoadTest {
protected:
    // No common category, no common description, no folder names.
    void answerNo() {
        for (int i = 0; i < 3; ++i) prompts.queue(Answer::No);
    }
    void run(std::optional<FoundFiles> found, const std::function<std::vector<std::string>(std::vector<std::string>)>& strike) {
        PowerLoadDialogs dialogs{[found] { return found; },
                                 [&](const PathListSettings& settings) -> std::optional<PathListResult> {
                                     shownList = settings;
                                     if (!strike) return std::nullopt;
                                     return PathListResult{strike(settings.rows), {}, false};
                                 }};
        powerLoad(context, dialogs);
    }
    static std::vector<std::string> keepAll(std::vector<std::string> rows) { return rows; }

    PathListSettings shownList;
};

TEST_F(PowerLoadTest, LoadsWhatIsLeftInTheResultList) {
    const std::string a = put("a.jpg", "aaa");
    const std::string b = put("sub/b.jpg", "bbb");
    const std::string empty = put("empty.jpg", "");
    const std::string gone = dir.file("gone.jpg");
    answerNo();
    run(FoundFiles{{b, a}, {}}, [&](std::vector<std::string> rows) {
        rows.push_back(empty);
        rows.push_back(gone);
        return rows;
    });
    EXPECT_EQ(shownList.title, "Darar Uvid Search Results");
    EXPECT_EQ(shownList.heading, "Files");
    EXPECT_EQ(shownList.rows, (std::vector<std::string>{b, a}));
    EXPECT_EQ(prompts.texts().at(0), "Do you want to assign one category to all found items?     ");
    // An empty file is stored, unlike in a folder load.
    EXPECT_EQ(storedNames(), (std::vector<std::string>{a, empty, b}));
    EXPECT_NE(std::find(progress.statuses.begin(), progress.statuses.end(),
                        "Loading Files Into Vault - Press ESC key to cancel..."),
              progress.statuses.end());
    EXPECT_TRUE(std::any_of(progress.statuses.begin(), progress.statuses.end(),
                            [](const std::string& s) {
                                return s.starts_with("Loading ") && s.ends_with(" ) from a list of 4...");
                            }));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Darar Uvid Log");
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"Unable to add: gone.jpg."});
    EXPECT_EQ(logActions(), "");

    // The same files again: identical content is logged, nothing new is stored.
    answerNo();
    run(FoundFiles{{a}, {{dir.file("locked"), EACCES}}}, keepAll);
    EXPECT_EQ(resultLog.shown.back().lines,
              (std::vector<std::string>{"Unable to read folder: " + dir.file("locked") + ". Error: Permission denied",
                                        "Unable to add: a.jpg. Vault's copy is identical."}));
}

// An empty file's content is recognised again like any other: a second load stores nothing.
TEST_F(PowerLoadTest, LoadingTheSameFilesAgainStoresNoNewRevisionEmptyOrNot) {
    const std::string empty = put("empty.jpg", "");
    const std::string full = put("full.jpg", "fff");
    for (int run = 0; run < 2; ++run) {
        answerNo();
        this->run(FoundFiles{{empty, full}, {}}, keepAll);
    }
    EXPECT_EQ(storedNames(), (std::vector<std::string>{empty, full}));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].lines, (std::vector<std::string>{"Unable to add: empty.jpg. Vault's copy is identical.",
                                                                  "Unable to add: full.jpg. Vault's copy is identical."}));
}

TEST_F(PowerLoadTest, StrikingEveryRowLoadsNothingAndReportsSuccess) {
    const std::string a = put("a.jpg", "aaa");
    answerNo();
    run(FoundFiles{{a}, {}}, [](std::vector<std::string>) { return std::vector<std::string>{}; });
    EXPECT_EQ(storedNames(), std::vector<std::string>{});
    EXPECT_EQ(prompts.texts().back(), "All files were added successfully.     \n");
    EXPECT_EQ(logActions(), "Darar Uvid");
}

TEST_F(PowerLoadTest, CancelAnywhereEndsWithNothingAsked) {
    run(std::nullopt, keepAll);
    run(FoundFiles{{put("a.jpg", "a")}, {}}, nullptr);
    EXPECT_TRUE(prompts.texts().empty());
    EXPECT_EQ(storedNames(), std::vector<std::string>{});
}

}  // namespace
}  // namespace arkelon
