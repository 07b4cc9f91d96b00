// The Load button's flow into a real vault: search, strike hits, load.
#include "app/power_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "folder_load_fixture.h"

namespace arkelon {
namespace {

using namespace test;

// FolderLoadTest supplies put, dir, prompts, progress, state, context, resultLog and the
// storedNames, shownKeys and logActions helpers used below.
class PowerLoadTest : public FolderLoadTest {
protected:
    // No common category, no common description, no folder names.
    void answerNo() {
        // ScriptedPrompts answers in queue order, so these must be queued before each run that
        // reaches the questions.
        for (int i = 0; i < 3; ++i) prompts.queue(Answer::No);
    }
    // found is what the search dialog returns, std::nullopt meaning cancelled. strike edits the
    // rows shown in the result list; a null strike makes the list return nothing, as if closed.
    // The settings the list was shown with are kept in shownList.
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
    // The strike appends an empty file and a path never written, so the load sees four rows, three
    // of them present on disk.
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
                                // The count is of the rows left after the strike, gone.jpg
                                // included, hence 4.
                                return s.starts_with("Loading ") && s.ends_with(" ) from a list of 4...");
                            }));
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Darar Uvid Log");
    EXPECT_EQ(resultLog.shown[0].lines, std::vector<std::string>{"Unable to add: gone.jpg."});
    // With any file failing, no action is logged; compare the all-struck run below, which logs
    // one.
    EXPECT_EQ(logActions(), "");

    // The same files again: identical content is logged, nothing new is stored.
    answerNo();
    // EACCES stands for a folder the search could not read; its line comes before the per-file
    // lines in the log.
    run(FoundFiles{{a}, {{dir.file("locked"), EACCES}}}, keepAll);
    EXPECT_EQ(resultLog.shown.back().lines,
              (std::vector<std::string>{"Unable to read folder: " + dir.file("locked") + ". Error: Permission denied",
                                        "Unable to add: a.jpg. Vault's copy is identical."}));
}

// An empty file's content is recognised again like any other: a second load stores nothing.
TEST_F(PowerLoadTest, LoadingTheSameFilesAgainStoresNoNewRevisionEmptyOrNot) {
    const std::string empty = put("empty.jpg", "");
    const std::string full = put("full.jpg", "fff");
    // The first run adds both files with no failures, so no log window opens; only the second run
    // shows one, which is why exactly one is expected.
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
    // A strike that empties the list still goes through the load, which stores nothing, reports
    // success and logs the action.
    run(FoundFiles{{a}, {}}, [](std::vector<std::string>) { return std::vector<std::string>{}; });
    EXPECT_EQ(storedNames(), std::vector<std::string>{});
    EXPECT_EQ(prompts.texts().back(), "All files were added successfully.     \n");
    EXPECT_EQ(logActions(), "Darar Uvid");
}

TEST_F(PowerLoadTest, CancelAnywhereEndsWithNothingAsked) {
    // Both runs stop before any question: the first at the search, the second at the result list,
    // so no No answers are queued.
    run(std::nullopt, keepAll);
    run(FoundFiles{{put("a.jpg", "a")}, {}}, nullptr);
    EXPECT_TRUE(prompts.texts().empty());
    EXPECT_EQ(storedNames(), std::vector<std::string>{});
}

// Escape at the load's first look at the keyboard, with more files than it hands over before.
TEST_F(PowerLoadTest, EscapeHoldsTheLoadAndYesLogsEveryFileStoredOrCancelled) {
    // Each file holds 20000 bytes of one letter plus its index, so no two are identical and none
    // is refused as a copy.
    constexpr size_t kFiles = 300;
    std::vector<std::string> files;
    for (size_t i = 0; i < kFiles; ++i)
        files.push_back(put("g" + std::to_string(1000 + i) + ".jpg", std::string(20000, static_cast<char>('a' + i % 26)) +
                                                                        std::to_string(i)));
    state.boost = 4;
    bool escaped = false;
    // std::exchange returns the old value of escaped and sets it true, so escape is reported on
    // the first check only.
    progress.escapeWhen = [&] { return !std::exchange(escaped, true); };
    size_t storedWhenAsked = 0;
    size_t listedWhenAsked = 0;
    // Snapshots how many files were stored and listed at the moment the cancel question appears.
    prompts.onAsk = [&](std::string_view text) {
        if (text != "Do you want to cancel?     ") return;
        storedWhenAsked = storedNames().size();
        listedWhenAsked = shownKeys().size();
    };
    answerNo();
    prompts.queue(Answer::Yes);
    run(FoundFiles{files, {}}, keepAll);

    EXPECT_EQ(prompts.texts().back(), "Do you want to cancel?     ");
    // The listing may lag the store at the question, but after Yes no more files are stored and
    // the listing catches up to the stored count.
    EXPECT_LE(listedWhenAsked, storedWhenAsked);
    const std::vector<std::string> stored = storedNames();
    EXPECT_EQ(stored.size(), storedWhenAsked);
    EXPECT_LT(stored.size(), kFiles);
    EXPECT_EQ(shownKeys().size(), stored.size());
    ASSERT_EQ(resultLog.shown.size(), 1u);
    EXPECT_EQ(resultLog.shown[0].caption, "Arkelon Darar Uvid Log");
    const std::vector<std::string>& lines = resultLog.shown[0].lines;
    ASSERT_EQ(lines.size(), kFiles);
    // The files not stored first, then those stored, each in the order of the files.
    std::vector<std::string> expected;
    std::vector<std::string> added;
    for (size_t i = 0; i < kFiles; ++i) {
        const std::string name = "g" + std::to_string(1000 + i) + ".jpg";
        if (std::find(stored.begin(), stored.end(), files[i]) != stored.end())
            added.push_back("Added: " + name + ".");
        else
            expected.push_back("Unable to add: " + name + ". Cancelled.");
    }
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(logActions(), "");
}

}  // namespace
}  // namespace arkelon
