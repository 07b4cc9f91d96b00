// The Find Files dialog's rules, its formats and saved-search dialogs' rules, on real folders.
#include "app/find_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/file_formats.h"
#include "app/saved_searches_list.h"
#include "core/ports/progress.h"
#include "core/settings/program_folders.h"
#include "support/scripted_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

namespace fs = std::filesystem;
// kNow is passed to every FindFiles as today's date: the years list ends at its year, and turning
// the date filter on shows it as the To date, so the keep-current and summary checks are measured
// against it.
const SearchDate kNow{2026, 12, 17};

// Fixture with a temp folder holding a program folder and a "pc" tree with one jpg in a subfolder
// and one txt at its top. It also has callbacks that record what the dialog hands its helpers, so
// each test can inspect them afterwards.
class FindFilesTest : public ::testing::Test {
protected:
    FindFilesTest() {
        // The summary test reads help.htm back from folders.temp(), so that folder is created
        // before any FindFiles writes to it.
        fs::create_directories(folders.temp());
        fs::create_directories(dir.file("pc/sub"));
        dir.write("pc/sub/a.jpg", "a");
        dir.write("pc/b.txt", "b");
    }
    FindFiles make() {
        // The path-list callback stores the settings it was given in listed and returns
        // listedRows. The formats callback stores the current list in formatsOpenedWith and always
        // answers "txt". The saved-search callback returns saved, which stays empty unless a test
        // sets it.
        return FindFiles({prompts, folders, [this](std::string_view s) { tips.emplace_back(s); },
                          [this](const PathListSettings& settings) -> std::optional<PathListResult> {
                              listed = settings;
                              return PathListResult{listedRows, {}, false};
                          },
                          [this](const std::string& current) -> std::optional<std::string> {
                              formatsOpenedWith = current;
                              return "txt";
                          },
                          [this]() -> std::optional<SavedSearch> { return saved; }, ""},
                         kNow);
    }
    // The file a Yes to the save offer writes; tests compare its whole text or check that it was
    // never created.
    std::string ini() const { return folders.program() + "search.ini"; }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
    test::ScriptedPrompts prompts;
    test::ScriptedProgress progress;
    std::vector<std::string> tips;
    PathListSettings listed;
    // Returned by every exclude-folder edit; a test may reassign it before a later edit to change
    // what comes back.
    std::vector<std::string> listedRows{"/x", "/y"};
    std::string formatsOpenedWith;
    std::optional<SavedSearch> saved;
};

// The sizeEntered calls clamp below 1 and above 100000 and prompt once for each clamp, while 5
// passes silently. The name limit counts characters, not bytes: twenty two-byte letters are cut to
// fifteen (thirty bytes), and a plain 15-character name passes with no prompt.
TEST_F(FindFilesTest, FieldsAreBroughtIntoRangeAfterTheirMessages) {
    FindFiles rules = make();
    EXPECT_EQ(rules.sizeEntered(0), 1);
    EXPECT_EQ(rules.sizeEntered(100001), 100000);
    EXPECT_EQ(rules.sizeEntered(5), 5);
    EXPECT_EQ(rules.nameEntered("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"), "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ");
    EXPECT_EQ(rules.nameEntered("fifteen-chars-x"), "fifteen-chars-x");
    // Prompt texts are compared exactly, trailing spaces included, and only the three clamps
    // appear in this list.
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Min Search Size is: 1 KB.      ",
                                                         "Max Search Size is: 100000 KB.      ",
                                                         "Max file name search size is: 15 characters.     "}));
    EXPECT_EQ(rules.years().front(), 1970);
    EXPECT_EQ(rules.years().back(), 2026);
    // After the sizeEntered calls above, switching the size filter on gives the criteria a size of
    // 1000 KB.
    rules.setSizeFilter(true);
    EXPECT_EQ(rules.criteria().sizeKb, 1000);
}

TEST_F(FindFilesTest, KeepCurrentShowsOnlyWhileToIsToday) {
    FindFiles rules = make();
    rules.setDateFilter(true);
    EXPECT_TRUE(rules.keepCurrentShown());
    // The Yes answers the confirmation that keepCurrentClicked shows before it sets keepCurrent.
    prompts.queue(Answer::Yes);
    rules.keepCurrentClicked(true);
    EXPECT_TRUE(rules.criteria().keepCurrent);
    EXPECT_EQ(prompts.texts().back(),
              "This will automatically adjust your \"To Date\" to match the current date.    \n"
              "Any time you use this search it will always match the current date.    \n\n"
              "Do you want to activate this setting?     ");
    // Moving To one day back hides the box. Moving it back to today shows the box again, but
    // keepCurrent stays cleared.
    rules.setTo({2026, 12, 16});
    EXPECT_FALSE(rules.keepCurrentShown());
    rules.setTo(kNow);
    EXPECT_TRUE(rules.keepCurrentShown());
    EXPECT_FALSE(rules.criteria().keepCurrent);
    // A day past the month's end is brought back to its last day: day 31 of February in a non-leap
    // year becomes day 28.
    rules.setTo({2025, 2, 31});
    EXPECT_EQ(rules.criteria().to, (SearchDate{2025, 2, 28}));
}

TEST_F(FindFilesTest, TheSummaryPageEscapesEveryTextItShows) {
    FindFiles rules = make();
    rules.setNameFilter(true);
    rules.nameEntered("<a href=x.htm>");
    // The criteria keep the raw markup; only the page built from them is escaped.
    EXPECT_EQ(rules.criteria().nameText, "<a href=x.htm>");
    EXPECT_EQ(rules.summary().find("<a "), std::string::npos);
    rules.setNameFilter(true);
    rules.nameEntered("R&D <b>");
    const std::string& page = rules.summary();
    EXPECT_EQ(page.find("<a "), std::string::npos);
    // &, < and > become the numeric entities &#38;, &#60; and &#62;, so the name text cannot open
    // a tag of its own.
    EXPECT_NE(page.find("Filename contains: <font color=\"yellow\">R&#38;D &#60;b&#62;</b></font>"), std::string::npos);
    // The file-type line shows the starting list "jpg", the same value the formats callback is
    // later opened with.
    EXPECT_NE(page.find("Find: <font color=\"yellow\">jpg</b></font><br>"), std::string::npos);
    rules.setDateFilter(true);
    rules.setFrom({2007, 3, 5});
    // Dates are shown as month-day-year without leading zeros, and To defaults to kNow.
    EXPECT_NE(rules.summary().find("From: <font color=\"yellow\">3-5-2007 <font color=\"white\">To: <font "
                                   "color=\"yellow\">12-17-2026</b></font><br>"),
              std::string::npos);
    // summary() also writes the page to help.htm in the temp folder, and the file holds exactly
    // the latest page.
    std::ifstream written(folders.temp() + "help.htm");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), rules.summary());
}

TEST_F(FindFilesTest, FindChecksSearchesAndOffersToSave) {
    FindFiles rules = make();
    // The root it starts with is a folder to search like any other.
    EXPECT_EQ(rules.criteria().startFolder, "/");
    EXPECT_TRUE(rules.findEnabled());
    // The queued answer is the folder chosen by chooseStartFolder; its prompt text is the empty
    // first entry in the list checked below.
    prompts.queue(std::optional<std::string>(dir.file("pc")));
    rules.chooseStartFolder();
    EXPECT_TRUE(rules.findEnabled());

    rules.setDateFilter(true);
    // Each refused find returns nullopt after one prompt: here From is one day after To.
    rules.setFrom({2026, 12, 18});
    EXPECT_EQ(rules.find(progress), std::nullopt);
    rules.setDateFilter(false);
    rules.setNameFilter(true);
    // With the name filter on and no text entered, find is refused.
    EXPECT_EQ(rules.find(progress), std::nullopt);
    rules.setNameFilter(false);
    // The dialog passes its current list, "jpg", to the formats callback and takes the "txt" it
    // answers.
    rules.chooseFileTypes();
    EXPECT_EQ(formatsOpenedWith, "jpg");
    rules.setFast(true);
    // Nothing: "txt" with the name "zz" finds no file.
    rules.setNameFilter(true);
    rules.nameEntered("zz");
    EXPECT_EQ(rules.find(progress), std::nullopt);
    rules.setNameFilter(false);

    prompts.queue(Answer::Yes);
    // Only b.txt matches "txt"; a.jpg is filtered out. The queued Yes then accepts the offer to
    // save.
    const auto found = rules.find(progress);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->files, std::vector<std::string>{dir.file("pc/b.txt")});
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"", "From Date can't be after To Date.    ",
                                                         "Filter results by name is empty.     ",
                                                         "No files were found. Please change your filters.     ",
                                                         "Do you want to save your search settings?     "}));
    std::ifstream record(ini());
    // One "Key:value" line per field. Filters that are off are written with an empty value, Dirs
    // holds the start folder, and setFast(true) becomes "Fast:Fast".
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(record), {}),
              "Dirs:" + dir.file("pc") +
                  "\nDire:\nFmon:\nFdat:\nFyer:\nTmon:\nTdat:\nTyer:\nSize:\nName:\nFilt:txt\nFast:Fast\n");
    EXPECT_EQ(progress.statuses.back(), "");
}

TEST_F(FindFilesTest, ExcludePastAndUnsavableCriteria) {
    FindFiles rules = make();
    // Opens the path list titled "Exclude Folders" and replaces the excluded folders with the rows
    // it returns.
    rules.editExcludedFolders();
    EXPECT_EQ(listed.title, "Exclude Folders");
    EXPECT_EQ(rules.criteria().excludedFolders, (std::vector<std::string>{"/x", "/y"}));

    SavedSearch record;
    record.dirs = dir.file("pc");
    // Excluded folders are stored as a list in which each folder ends with ";".
    record.dire = dir.file("pc/sub") + ";";
    record.filt = "all extensions";
    record.fast = "Normal";
    saved = record;
    rules.loadSavedSearch();
    EXPECT_TRUE(rules.findEnabled());
    EXPECT_TRUE(rules.criteria().loaded);
    // A loaded search is not offered for saving again.
    const auto found = rules.find(progress);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->files, std::vector<std::string>{dir.file("pc/b.txt")});
    // No prompt was shown: a loaded search gets no save offer.
    EXPECT_TRUE(prompts.texts().empty());
    // Each of the two actions shows one tip before it opens its helper.
    EXPECT_EQ(tips, (std::vector<std::string>{"This should be used to exclude any folders from your search.",
                                              "This should be used to load any previously saved search."}));

    // An excluded folder with ";" would come back as two folders: the save is refused.
    FindFiles withSemicolon = make();
    prompts.queue(std::optional<std::string>(dir.file("pc")));
    withSemicolon.chooseStartFolder();
    withSemicolon.chooseFileTypes();
    // One excluded folder name that contains ";".
    listedRows = {dir.file("pc/a;b")};
    withSemicolon.editExcludedFolders();
    prompts.queue(Answer::Yes);
    // The search itself still succeeds; only saving is refused after the Yes, and search.ini is
    // never created.
    ASSERT_TRUE(withSemicolon.find(progress));
    EXPECT_EQ(prompts.texts().back(),
              "This search cannot be saved: a folder or the name text holds a line break,     \n"
              "or an excluded folder holds \";\".     ");
    EXPECT_FALSE(fs::exists(ini()));
}

TEST(FileFormatsTest, BuiltInListsAndTheOwnList) {
    test::ScriptedPrompts prompts;
    // A text equal to a built-in list is not an own list and is saved unchanged.
    FileFormats builtIn("jpg,gif", prompts);
    EXPECT_FALSE(builtIn.ownList());
    EXPECT_EQ(builtIn.builtIn(), 2);
    EXPECT_EQ(builtIn.save(), "jpg,gif");

    FileFormats own("mp3,wav", prompts);
    EXPECT_TRUE(own.ownList());
    // The empty text, the 63-letter text and the three malformed texts are refused, each with one
    // prompt. The valid texts are saved in lower case, and single-letter extensions are allowed.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", std::nullopt},           {std::string(63, 'a'), std::nullopt}, {"jpg,", std::nullopt},
        {"jpg,,gif", std::nullopt},   {"all extensions", std::nullopt},     {"JPG,Gif", "jpg,gif"},
        {"jpeg,MP3,7z", "jpeg,mp3,7z"}, {"c,h", "c,h"},
    };
    for (const auto& [text, expected] : cases) {
        own.setOwnText(text);
        EXPECT_EQ(own.save(), expected) << text;
    }
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{
                  "Please enter at least one extenstion first.    ", "Too many file extensions.     ",
                  "Please verify your file extensions. Proper Format: ext,ext,ext,ext    \nletters or digits for each, "
                  "comma after each (except the very last one)    ",
                  "Please verify your file extensions. Proper Format: ext,ext,ext,ext    \nletters or digits for each, "
                  "comma after each (except the very last one)    ",
                  "Please verify your file extensions. Proper Format: ext,ext,ext,ext    \nletters or digits for each, "
                  "comma after each (except the very last one)    "}));
    // Turning the own list off saves "all extensions" whatever text was entered before.
    own.setOwnList(false);
    EXPECT_EQ(own.save(), "all extensions");
}

TEST(SavedSearchListTest, ColumnsRemoveLoadAndTheRewrite) {
    test::TempDir dir;
    const std::string ini = dir.file("search.ini");
    // Two records: the first has a one-digit From month and a Kcur line, the second has neither
    // dates nor Kcur.
    dir.write("search.ini",
              "Dirs:/a\nDire:\nFmon:3\nFdat:15\nFyer:2007\nTmon:04\nTdat:01\nTyer:2008\nKcur:Yes\nSize:at most 5\n"
              "Name:x\nFilt:jpg\nFast:Fast\n"
              "Dirs:/b\nDire:/b/old;\nFmon:\nFdat:\nFyer:\nTmon:\nTdat:\nTyer:\nSize:\nName:\nFilt:txt\nFast:Normal\n");
    test::ScriptedPrompts prompts;
    std::vector<std::string> tips;
    SavedSearchList list(ini, prompts, [&](std::string_view s) { tips.emplace_back(s); });
    ASSERT_EQ(list.records().size(), 2u);
    // Dates become zero-padded month-day-year columns, and the ninth column shows "Yes" from Kcur,
    // or "No" when the line is missing.
    EXPECT_EQ(SavedSearchList::columns(list.records()[0]),
              (std::array<std::string, 9>{"/a", "", "03-15-2007", "04-01-2008", "at most 5", "x", "jpg", "Fast", "Yes"}));
    EXPECT_EQ(SavedSearchList::columns(list.records()[1])[8], "No");
    // With nothing selected, load refuses with the single prompt checked at the end.
    EXPECT_EQ(list.load(), std::nullopt);

    list.select(1);
    // Removing the selected last record moves the selection to the record before it.
    list.remove();
    EXPECT_EQ(list.current(), 0);
    const auto chosen = list.load();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->dirs, "/a");
    // After the removal the file holds only the first record, rewritten with its month padded to
    // two digits.
    EXPECT_EQ(dir.read("search.ini"), "Dirs:/a\nDire:\nFmon:03\nFdat:15\nFyer:2007\nTmon:04\nTdat:01\nTyer:2008\n"
                                      "Kcur:Yes\nSize:at most 5\nName:x\nFilt:jpg\nFast:Fast\n");
    list.remove();
    EXPECT_EQ(list.current(), -1);
    // Removing the only record leaves no selection, and after cancel the file is empty.
    list.cancel();
    EXPECT_EQ(dir.read("search.ini"), "");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Please select a search first.     "});
    EXPECT_EQ(tips.front(), "This should be used to select the saved search to use.");
}

}  // namespace
}  // namespace arkelon
