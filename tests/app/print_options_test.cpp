// The Print Options dialog's rules without the dialog.
#include "app/print_options.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

// The page is 8 inches wide and 11 high, taller than wide, so captions say Portrait. The first two
// values come back as the resolution text, and the third is read back by printerLeft.
const PrinterPage kPage{1200, 600, 0.14f, 0.14f, 8.0f, 11.0f};

TEST(PrintOptions, OpensAtFullSizeWithTheValuesRoundedAsShown) {
    // 7.8466 x 5.2311 inches are shown rounded to hundredths as 7.85 x 5.23, and full size is
    // entry 1000 of the resize list.
    const PrintOptions options("photo.jpg", {7.8466f, 5.2311f}, kPage);
    EXPECT_EQ(options.caption(), "Print - photo.jpg - Portrait");
    // With the page sides swapped to 11 wide and 8 high, the caption turns to Landscape.
    EXPECT_EQ(PrintOptions("a.png", {1, 1}, {300, 300, 0, 0, 11, 8}).caption(), "Print - a.png - Landscape");
    EXPECT_EQ(options.resolutionText(), "1200 X 600");
    EXPECT_EQ(options.resizeIndex(), 1000);
    EXPECT_DOUBLE_EQ(options.pictureWidth(), 7.85);
    EXPECT_DOUBLE_EQ(options.pictureHeight(), 5.23);
    EXPECT_DOUBLE_EQ(options.printerLeft(), 0.14);
    EXPECT_EQ(hundredthsText(options.pageHeight()), "11.00");
    // At 7.85 x 5.23 the picture fits the 8 x 11 page once but not twice across, so margins are on
    // while alignment and tiles are off.
    EXPECT_TRUE(options.marginsEnabled());
    EXPECT_FALSE(options.alignmentEnabled());
    EXPECT_FALSE(options.tileEnabled());

    // The list steps down by 0.1%, with entry i reading (2000 - i) / 10 percent: 0 is 200.0%, 1000
    // is 100.0% and 1999 is 0.1%.
    const auto entries = PrintOptions::resizeEntries();
    ASSERT_EQ(entries.size(), 2000u);
    EXPECT_EQ(entries.front(), "200.0%");
    EXPECT_EQ(entries[1000], "100.0%");
    EXPECT_EQ(entries[1001], "99.9%");
    EXPECT_EQ(entries.back(), "0.1%");
}

TEST(PrintOptions, ResizingSwitchesMarginsAlignmentAndTiles) {
    // At 150% the 6 x 8 picture grows to 9 x 12 and overflows the 8 x 11 page both ways, so
    // margins give way to alignment, which starts at 1.
    PrintOptions options("photo.jpg", {6.0f, 8.0f}, kPage);
    options.chooseResize(500);  // 150.0%
    EXPECT_DOUBLE_EQ(options.pictureWidth(), 9.0);
    EXPECT_DOUBLE_EQ(options.pictureHeight(), 12.0);
    EXPECT_FALSE(options.marginsEnabled());
    EXPECT_TRUE(options.alignmentEnabled());
    EXPECT_EQ(options.choice().alignment, 1);
    options.chooseAlignment(7);
    EXPECT_EQ(options.choice().alignment, 7);
    // The overflow is what the alignment places: Print accepts it.
    EXPECT_FALSE(options.refusal("0.00", "0.00"));

    // At 40% the picture is 2.4 x 3.2. Two copies take 4.8 of the 8 inches across and 6.4 of the
    // 11 down, so alignment is reset to 0 and tiling becomes possible.
    options.chooseResize(1600);  // 40.0%: fits twice across and down
    EXPECT_TRUE(options.marginsEnabled());
    EXPECT_FALSE(options.alignmentEnabled());
    EXPECT_EQ(options.choice().alignment, 0);
    EXPECT_TRUE(options.tileEnabled());
    options.chooseTile(true);
    EXPECT_TRUE(options.choice().tile);

    options.chooseResize(1000);  // back to full size: tiling is switched off again
    EXPECT_FALSE(options.tileEnabled());
    EXPECT_FALSE(options.choice().tile);
}

TEST(PrintOptions, CenteredOverflowIsSplitEvenlyOnBothSides) {
    PrintOptions options("photo.jpg", {6.0f, 8.0f}, kPage);
    options.chooseResize(500);
    options.chooseAlignment(7);
    // Margins typed before the resize no longer count.
    const auto placed = options.placements(3.0, 3.0);
    // 9 x 12 overflows 8 x 11 by 1 inch each way. Alignment 7 gives half to each side, so the
    // picture starts at -0.5, -0.5.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_DOUBLE_EQ(placed[0].x, -0.5);
    EXPECT_DOUBLE_EQ(placed[0].y, -0.5);
}

struct RefusalCase {
    const char* left;
    const char* top;
    const char* shown;  // empty: accepted
};

TEST(PrintOptions, PrintChecksTheMarginsInOrder) {
    // 5 x 7 inches on 8 x 11: 3 inches to spare across, 4 down.
    const PrintOptions options("photo.jpg", {5.0f, 7.0f}, kPage);
    // The left value is checked before the top, and within each, below 0 comes before beyond the
    // spare inches. That is why 3.01 with -0.5 reports the left error. -0.5 passes the -1 to 100
    // range and fails only the below-0 check.
    const RefusalCase cases[] = {
        {"0", "0", ""},
        {"3", "4", ""},
        {"-0.5", "-0.5", "Add to Left Margin value can not be less than 0.    "},
        {"3.01", "-0.5", "Add to Left Margin value is larger then available margin size.    "},
        {"1", "-0.5", "Add to Top Margin value can not be less than 0.    "},
        {"1", "4.5", "Add to Top Margin value is larger then available margin size.    "},
        {"abc", "0", "Please enter a number between -1 and 100.    "},
        {"0", "101", "Please enter a number between -1 and 100.    "},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " / " + c.top);
        const auto refusal = options.refusal(c.left, c.top);
        EXPECT_EQ(refusal.value_or(""), c.shown);
    }
}

struct DiagramCase {
    PrinterPage page;
    int resizeIndex;
    int alignment;
    DiagramRect paper;
    std::optional<DiagramRect> picture;
};

TEST(PrintOptions, ThePageDiagramShowsTheChosenAlignment) {
    const PrinterPage wide{300, 300, 0, 0, 11.0f, 8.0f};
    // The paper box is 100 x 130 upright and 130 x 100 wide, and the picture box is 20 smaller
    // each way. At index 0 (200%) the 5 x 5 picture becomes 10 x 10 and overflows the page, so a
    // box is drawn. Alignment 1 puts it on the paper's top-left corner and 5 on the bottom-right
    // corner. 6 puts it on the right edge halfway down, and 7 halfway both ways. At full size with
    // alignment 0, no picture box is drawn.
    const DiagramCase cases[] = {
        {kPage, 1000, 0, {45, 335, 100, 130}, std::nullopt},
        {wide, 1000, 0, {45, 340, 130, 100}, std::nullopt},
        {kPage, 0, 1, {45, 335, 100, 130}, DiagramRect{45, 335, 80, 110}},
        {kPage, 0, 5, {45, 335, 100, 130}, DiagramRect{65, 355, 80, 110}},
        {wide, 0, 6, {45, 340, 130, 100}, DiagramRect{65, 350, 110, 80}},
        {wide, 0, 7, {45, 340, 130, 100}, DiagramRect{55, 350, 110, 80}},
    };
    for (const DiagramCase& c : cases) {
        SCOPED_TRACE(c.alignment);
        // A fresh dialog for each case keeps an earlier resize or alignment from carrying over.
        PrintOptions options("p.png", {5.0f, 5.0f}, c.page);
        options.chooseResize(c.resizeIndex);
        options.chooseAlignment(c.alignment);
        const PageDiagram diagram = options.diagram();
        EXPECT_EQ(diagram.paper, c.paper);
        EXPECT_EQ(diagram.picture, c.picture);
    }
}

}  // namespace
}  // namespace arkelon
