/*
 * Tests how file extensions decide whether a file is compressed, and how the user's own extensions
 * are checked. isCompressible is tested on bare names, first with no user filters and then with
 * some. loadFilters reads filter.ini into the list that the CompressionFiltersEditor opens with,
 * and parseFilterText checks the text typed into the editor. Each error message is compared
 * exactly, trailing spaces included, and only the first fault in the text is reported. The save
 * cases also check what the editor leaves in filter.ini, which may be a rewritten file, the old
 * file or no file at all.
 */
#include "core/pack/compression_filters.h"

#include <gtest/gtest.h>

#include "app/compression_filters_editor.h"
#include "core/settings/program_folders.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

using test::ScriptedPrompts;
using test::TempDir;

// Only the whole text after the last dot is compared: .gz is refused while gzip is accepted, and
// old.tar.gz is refused through its gz. User filters match without regard to case in both
// directions, as the two Notes.TXT lines show.
TEST(IsCompressible, FollowsTheExtensionRule) {
    const std::vector<std::string> none;
    EXPECT_TRUE(isCompressible("README", none));
    EXPECT_TRUE(isCompressible("x", none));
    EXPECT_TRUE(isCompressible(".", none));
    EXPECT_FALSE(isCompressible(".gz", none));
    EXPECT_FALSE(isCompressible("photo.JPG", none));
    EXPECT_FALSE(isCompressible("old.tar.gz", none));
    EXPECT_TRUE(isCompressible("data.gzip", none));
    EXPECT_TRUE(isCompressible("tune.mp", none));
    EXPECT_TRUE(isCompressible("pack.ar", none));
    EXPECT_TRUE(isCompressible("Notes.TXT", none));
    EXPECT_FALSE(isCompressible("Notes.TXT", {"txt"}));
    EXPECT_FALSE(isCompressible("notes.txt", {"TXT"}));
    // Each built-in extension is refused when it follows a dot, so kBuiltInFilters and
    // isCompressible must change together.
    for (std::string_view builtIn : kBuiltInFilters)
        EXPECT_FALSE(isCompressible("file." + std::string(builtIn), none)) << builtIn;
}

// Each test gets a fresh temporary folder, with ProgramFolders built inside it; the loader and the
// editor find filter.ini through those folders.
class FilterIniTest : public ::testing::Test {
protected:
    TempDir dir;
    ProgramFolders folders{dir.file("Arkelon")};
};

// Only txt, DOCX and pdf survive, in file order and with their case kept. Dropped are the empty
// value, the lowercase key, the period, the seven-letter entry, the space, the other key, and ar
// and mp. isCompressible accepts .ar and .mp, so this rule is stricter than a whole-extension
// match.
TEST_F(FilterIniTest, KeepsOnlyEntriesThatPassTheEntryRule) {
    dir.write("filter.ini", "Filter:txt\nFilter:ar\nFilter:\nfilter:doc\nFilter:a.b\nFilter:toolong\nFilter:DOCX\n"
                            "Filter:mp\nFilter:x y\nOther:pdf\nFilter:pdf\n");
    EXPECT_EQ(loadFilters(folders), (std::vector<std::string>{"txt", "DOCX", "pdf"}));
}

TEST_F(FilterIniTest, MissingFileGivesAnEmptyList) { EXPECT_TRUE(loadFilters(folders).empty()); }

// The trailing spaces are part of the message and are compared exactly.
constexpr const char* kAdvice =
    "Proper Format: ext,ext,ext     \n2 or 3 or 4 letters maximum, comma after each extension.     ";

struct ParseCase {
    std::string text;
    std::vector<std::string> filters;
    std::string error;
};

class ParseFilterTextTest : public ::testing::TestWithParam<ParseCase> {};

// On any error the parsed list is empty, so one bad token rejects the whole text.
TEST_P(ParseFilterTextTest, AcceptsOrNamesTheFirstFault) {
    const ParsedFilters parsed = parseFilterText(GetParam().text);
    EXPECT_EQ(parsed.error, GetParam().error);
    EXPECT_EQ(parsed.filters, GetParam().filters);
}

// A trailing comma is optional, duplicates are kept, and empty tokens at the end are dropped, yet
// an empty token between two others fails with the maximum-letters message. Periods are reported
// before spaces ("a. b"). A token that occurs inside a built-in name is refused before the empty
// token is checked, as with "ab,,cd".
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFilterTextTest,
    ::testing::Values(
        ParseCase{"doc,xls,", {"doc", "xls"}, ""}, ParseCase{"doc,xls", {"doc", "xls"}, ""},
        ParseCase{"doc,doc", {"doc", "doc"}, ""}, ParseCase{"doc,,", {"doc"}, ""},
        ParseCase{"doc.,xls", {}, std::string("Please verify extensions. No periods (.) allowed. ") + kAdvice},
        ParseCase{"doc xls", {}, std::string("Please verify extensions. No spaces allowed. ") + kAdvice},
        ParseCase{"a. b", {}, std::string("Please verify extensions. No periods (.) allowed. ") + kAdvice},
        ParseCase{"d,", {}, "Please verify extensions: 2 letters minimum for each.     "},
        ParseCase{",", {}, "Please verify extensions: 2 letters minimum for each.     "},
        // "ab" occurs inside "cab", which the tokens are checked against before the empty one.
        ParseCase{"ab,,cd", {}, "ab is a built-in filter.      "},
        ParseCase{"xy,,cd", {}, "Please verify extensions: 2 or 3 or 4 letters maximum, for each.     "},
        ParseCase{"doc,abcde", {}, "Please verify extensions: 2 or 3 or 4 letters maximum, for each.     "},
        ParseCase{"do-c", {}, "Please verify extensions: only letters and numbers are allowed.     "},
        ParseCase{"mp", {}, "mp is a built-in filter.      "},
        ParseCase{"doc,zip,", {}, "zip is a built-in filter.      "}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// closes is what save returns; checked is the state of the own-types box at save time.
struct SaveCase {
    std::string label;
    bool checked;
    std::string text;
    bool closes;
    std::string message;        // the one error shown, if any
    std::string fileAfterwards; // filter.ini's text; "-" when it is absent
};

class FiltersEditorSaveTest : public FilterIniTest, public ::testing::WithParamInterface<SaveCase> {};

// Every case starts from filter.ini holding only pdf. A refused save must leave that file
// untouched and show exactly one error prompt titled Arkelon.
TEST_P(FiltersEditorSaveTest, SavesChecksOrDeletes) {
    const SaveCase& c = GetParam();
    dir.write("filter.ini", "Filter:pdf\n");
    CompressionFiltersEditor editor(folders);
    editor.setOwnTypesChecked(c.checked);
    editor.setText(c.text);
    ScriptedPrompts prompts;

    EXPECT_EQ(editor.save(prompts), c.closes);

    if (c.message.empty()) {
        EXPECT_TRUE(prompts.shown().empty());
    } else {
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].text, c.message);
        EXPECT_EQ(prompts.shown()[0].icon, Icon::Error);
        EXPECT_EQ(prompts.shown()[0].title, "Arkelon");
    }
    const bool exists = std::filesystem::exists(dir.file("filter.ini"));
    EXPECT_EQ(exists ? dir.read("filter.ini") : "-", c.fileAfterwards);
}

// Unchecking deletes filter.ini whatever the text says. Ninety letters still reach the per-token
// check, but ninety-one are refused as too many, so a total-length limit of ninety is checked
// first. Checked with empty text asks for extensions.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FiltersEditorSaveTest,
    ::testing::Values(
        SaveCase{"TwoEntries", true, "doc,xls,", true, "", "Filter:doc\nFilter:xls\n"},
        SaveCase{"Space", true, "doc xls", false, std::string("Please verify extensions. No spaces allowed. ") + kAdvice,
                 "Filter:pdf\n"},
        SaveCase{"BuiltIn", true, "mp", false, "mp is a built-in filter.      ", "Filter:pdf\n"},
        SaveCase{"EmptyToken", true, "xy,,cd", false,
                 "Please verify extensions: 2 or 3 or 4 letters maximum, for each.     ", "Filter:pdf\n"},
        SaveCase{"Unchecked", false, "doc,xls,", true, "", "-"},
        SaveCase{"CheckedEmpty", true, "", false, std::string("Please specify extensions. ") + kAdvice, "Filter:pdf\n"},
        SaveCase{"NinetyCharacters", true, std::string(90, 'a'), false,
                 "Please verify extensions: 2 or 3 or 4 letters maximum, for each.     ", "Filter:pdf\n"},
        SaveCase{"NinetyOneCharacters", true, std::string(91, 'a'), false, "Too many file extensions.     ",
                 "Filter:pdf\n"}),
    [](const auto& p) { return p.param.label; });

// ar is dropped on load, and the accepted entries are joined with a comma after each one, trailing
// comma included. Having entries is enough for the box to open checked.
TEST_F(FilterIniTest, EditorOpensWithTheAcceptedEntries) {
    dir.write("filter.ini", "Filter:txt\nFilter:ar\nFilter:doc\n");
    const CompressionFiltersEditor editor(folders);
    EXPECT_TRUE(editor.ownTypesChecked());
    EXPECT_EQ(editor.text(), "txt,doc,");
    EXPECT_EQ(editor.hint(), "Format: ext,ext,ext");
}

// With no filter.ini the box opens unchecked and the hint stays empty; checking the box alone
// brings the hint back.
TEST_F(FilterIniTest, EditorOpensUncheckedWithoutEntriesAndHidesTheHint) {
    CompressionFiltersEditor editor(folders);
    EXPECT_FALSE(editor.ownTypesChecked());
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(editor.hint(), "");
    editor.setOwnTypesChecked(true);
    EXPECT_EQ(editor.hint(), "Format: ext,ext,ext");
}

// Removing a file needs write access to its folder, not to the file, so a read-only filter.ini is
// still deleted. The editor's list is cleared as well.
TEST_F(FilterIniTest, DeletesAReadOnlyFilterIni) {
    dir.write("filter.ini", "Filter:txt\n");
    std::filesystem::permissions(dir.file("filter.ini"), std::filesystem::perms::owner_read);
    CompressionFiltersEditor editor(folders);
    editor.setOwnTypesChecked(false);
    ScriptedPrompts prompts;
    EXPECT_TRUE(editor.save(prompts));
    EXPECT_FALSE(std::filesystem::exists(dir.file("filter.ini")));
    EXPECT_TRUE(editor.filters().empty());
}

}  // namespace
}  // namespace arkelon
