/*
 * Tests the item editor's text helpers and its button logic. editItemCaption cuts names longer
 * than 60 characters and drops the type part when the type is empty, while sizeSummary states
 * sizes, the packed share and compression, or nothing when either size is zero. ItemEditor shows
 * view buttons only for texts over 80 characters, shows whole texts through prompts, and speaks a
 * tip through its callback when an available choice is pressed. kEditButtons is checked to give
 * each choice from 1 to 9 exactly one button.
 */
#include "app/item_editor.h"

#include <gtest/gtest.h>

#include "support/scripted_prompts.h"

namespace arkelon {
namespace {

TEST(EditItemCaption, CutsLongNamesAndOmitsAMissingTypeName) {
    const std::string sixty(60, 'a');
    // A 60-character name is shown whole; one more character cuts it to 60 followed by "...".
    const struct {
        std::string name;
        std::string type;
        std::string caption;
    } cases[] = {
        {"report.doc", "Word document", "Vault Item:  report.doc   Revision:  3   Type:  Word document"},
        {"report.doc", "", "Vault Item:  report.doc   Revision:  3"},
        {sixty, "", "Vault Item:  " + sixty + "   Revision:  3"},
        {sixty + "b", "", "Vault Item:  " + sixty + "...   Revision:  3"},
    };
    for (const auto& c : cases) EXPECT_EQ(editItemCaption(c.name, 3, c.type), c.caption) << c.name;
}

// The arguments run stored size, original size, file name, extension list. Packed is 100 − stored
// × 100 / original, so 400 over 1000 gives 60%. Equal sizes show "No", and a stored size above the
// original (1200 over 1000) shows 0% rather than a negative value. Sizes read 1000B, 2KB (2048)
// and 1KB (1200).
TEST(EditItemSizeSummary, StatesSizesPackingAndCompression) {
    const std::vector<std::string> none;
    EXPECT_EQ(sizeSummary(400, 1000, "notes.txt", none),
              "Original File Size: 1000B    Vault Item Size: 400B    Packed: 60%    Arkelon Compressed: Yes");
    EXPECT_EQ(sizeSummary(2048, 2048, "beach.jpg", none),
              "Original File Size: 2KB    Vault Item Size: 2KB    Packed: No    Arkelon Compressed: No");
    EXPECT_EQ(sizeSummary(1200, 1000, "tiny.txt", none),
              "Original File Size: 1000B    Vault Item Size: 1KB    Packed: 0%    Arkelon Compressed: Yes");
    // 100 - 1 * 100 / 3 = 66.67, written without decimals.
    EXPECT_EQ(sizeSummary(1, 3, "a.log", {"log"}),
              "Original File Size: 3B    Vault Item Size: 1B    Packed: 67%    Arkelon Compressed: No");
    // A zero size on either side gives an empty summary instead of a division.
    EXPECT_EQ(sizeSummary(0, 1000, "a.txt", none), "");
    EXPECT_EQ(sizeSummary(10, 0, "a.txt", none), "");
}

class ItemEditorTest : public ::testing::Test {
protected:
    // Makes an editor with Category as the only choice unless told otherwise, and gathers every
    // spoken tip into tips.
    ItemEditor editor(ItemEditView view, std::vector<EditChoice> available = {EditChoice::Category}) {
        return ItemEditor(std::move(view), std::move(available), [this](std::string_view s) { tips.emplace_back(s); });
    }
    std::vector<std::string> tips;
    test::ScriptedPrompts prompts;
};

TEST_F(ItemEditorTest, ViewButtonsAppearOnlyAbove80Characters) {
    // The location is "/" plus length − 1 characters, so both texts have the same length; 80 hides
    // the buttons and 81 shows them.
    for (const size_t length : {0, 80, 81, 500}) {
        ItemEditView view;
        view.description = std::string(length, 'd');
        view.location = "/" + std::string(length > 0 ? length - 1 : 0, 'p');
        const ItemEditor shown = editor(view);
        EXPECT_EQ(shown.descriptionViewVisible(), length > 80) << length;
        EXPECT_EQ(shown.locationViewVisible(), length > 80) << length;
    }
}

TEST_F(ItemEditorTest, ViewShowsTheWholeText) {
    ItemEditView view;
    view.description = std::string(90, 'd');
    view.location = "/very/long/" + std::string(90, 'p');
    const ItemEditor shown = editor(view);
    // Each view shows its full text as an Information message titled with the program name,
    // description first.
    shown.viewDescription(prompts);
    shown.viewLocation(prompts);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text, view.description);
    EXPECT_EQ(prompts.shown()[0].icon, Icon::Information);
    EXPECT_EQ(prompts.shown()[0].title, "Arkelon");
    EXPECT_EQ(prompts.shown()[1].text, view.location);
}

TEST_F(ItemEditorTest, AButtonSpeaksItsTipAndRecordsItsChoiceUnlessDisabled) {
    // Only Label and SyncLocation are available; pressing Email returns false, speaks nothing and
    // leaves the choice at None.
    ItemEditor shown = editor({}, {EditChoice::Label, EditChoice::SyncLocation});
    EXPECT_EQ(shown.choice(), EditChoice::None);
    EXPECT_FALSE(shown.enabled(EditChoice::Email));
    EXPECT_FALSE(shown.press(EditChoice::Email));
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(shown.choice(), EditChoice::None);

    EXPECT_TRUE(shown.press(EditChoice::Label));
    EXPECT_EQ(shown.choice(), EditChoice::Label);
    EXPECT_EQ(tips, std::vector<std::string>{"This should be used to assign a label to your vault item. Labels help "
                                             "unify items across different categories."});
}

TEST(EditButtons, EachChoiceHasOneButton) {
    // Only values 1 to 9 are checked; any other value of the choice may have any number of
    // buttons.
    for (int choice = 1; choice <= 9; ++choice) {
        int buttons = 0;
        for (const EditButton& button : kEditButtons) buttons += static_cast<int>(button.choice) == choice;
        EXPECT_EQ(buttons, 1) << choice;
    }
}

}  // namespace
}  // namespace arkelon
