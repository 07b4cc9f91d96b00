// Find as you type over items in memory: literal, Unicode case folding, and a search that
// narrows only while the text grows.
#include "core/ops/item_search.h"

#include <gtest/gtest.h>

#include "core/common/text_fold.h"

namespace arkelon {
namespace {

FoundItem item(const std::string& file, const std::string& description = "none", const std::string& label = "none",
               const std::string& category = "none") {
    return {"/d/" + file + "|1", file, description, label, category, "1"};
}

// Turns the indices a search returns back into file names through items().
std::vector<std::string> names(const ItemSearch& search, const std::vector<size_t>& found) {
    std::vector<std::string> out;
    for (const size_t index : found) out.push_back(search.items()[index].fileName);
    return out;
}

TEST(TextFold, FoldsAllOfUnicodeAndLeavesOtherBytes) {
    // Upper-case letters become lower case, while ß stays as it is.
    EXPECT_EQ(foldCase("ÄPFEL Straße"), "äpfel straße");
    EXPECT_EQ(foldCase("ΣΟΦΊΑ σοφίας"), foldCase("σοφία ΣΟΦΊΑς"));
    EXPECT_EQ(foldCase("ЖУРНАЛ"), "журнал");
    // The invalid byte 0xFF is passed through unchanged while the B around it is folded.
    EXPECT_EQ(foldCase(std::string("a\xff" "B", 3)), std::string("a\xff" "b", 3));
}

TEST(ItemSearchTest, FindsInEveryColumnLiterallyInAnyCase) {
    // The matched text sits in different columns: the file name, the description "50% off", the
    // label "Urgent" and the category "TAXES".
    ItemSearch search({item("alpha.txt"), item("Äpfel.doc"), item("rate_1.xls", "50% off"), item("b.txt", "x", "Urgent"),
                       item("c.txt", "y", "z", "TAXES"), item("r1.xls")});
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"a", {}},
        {"AL", {"alpha.txt"}},
        {"äP", {"Äpfel.doc"}},
        // What LIKE would take for wildcards are plain characters here.
        {"_1", {"rate_1.xls"}},
        {"0%", {"rate_1.xls"}},
        {"gEn", {"b.txt"}},
        {"tax", {"c.txt"}},
        {".xls", {"rate_1.xls", "r1.xls"}},
    };
    // "a" finds nothing although several names contain it, since a one-character text is not
    // searched.
    for (const auto& test : cases) EXPECT_EQ(names(search, search.search(test.text)), test.expected) << test.text;
}

TEST(ItemSearchTest, TextChangedInTheMiddleSearchesEverythingAgain) {
    ItemSearch search({item("alpha.txt"), item("beta.txt"), item("alphabet.txt")});
    // "al" is searched over everything, and "alphab" then narrows that list to one item.
    EXPECT_EQ(names(search, search.search("al")), (std::vector<std::string>{"alpha.txt", "alphabet.txt"}));
    EXPECT_EQ(names(search, search.search("alphab")), std::vector<std::string>{"alphabet.txt"});
    // The whole text replaced without going below two characters.
    EXPECT_EQ(names(search, search.search("be")), (std::vector<std::string>{"beta.txt", "alphabet.txt"}));
    // "bet" grows "be", so it may narrow the two matches of "be", and both still match.
    EXPECT_EQ(names(search, search.search("bet")), (std::vector<std::string>{"beta.txt", "alphabet.txt"}));
    // Going below two characters clears the result, as with "a" above.
    EXPECT_EQ(names(search, search.search("b")), std::vector<std::string>{});
}

TEST(ItemSearchTest, TheLimitShortensTheListNotTheNextSearch) {
    std::vector<FoundItem> items;
    for (int i = 0; i < 100; ++i) items.push_back(item("file" + std::to_string(i) + ".txt"));
    ItemSearch search(std::move(items));
    // Here the limit cuts 100 matches down to 30.
    EXPECT_EQ(search.search("fi", 30).size(), 30u);
    // file9 and file90 to file99 make 11. Items cut from the earlier limited list are still found
    // because narrowing starts from all the matches, not from the shortened list.
    EXPECT_EQ(search.search("file9").size(), 11u);
    EXPECT_EQ(search.search("file9", 30).size(), 11u);
}

}  // namespace
}  // namespace arkelon
