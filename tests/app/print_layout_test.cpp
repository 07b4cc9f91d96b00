// The print layout: the fit to the page, the resize, the tiles and the alignment, in inches.
#include "app/print_layout.h"

#include <gtest/gtest.h>

#include "app/picture_fit.h"

namespace arkelon {
namespace {

// An A4 page as a PDF printer at 1200 dpi reports it.
const PrinterPage kA4{1200, 1200, 0.1392f, 0.1392f, 7.9858f, 11.4158f};
// A landscape page, 11 by 8 inches with quarter-inch margins, so the room is 10.75 by 7.75 inches.
const PrinterPage kWide{600, 600, 0.25f, 0.25f, 11.0f, 8.0f};

struct FitCase {
    const char* what;
    int wide, high;
    PrinterPage page;
    float width, height;
};

// The room is page size minus one margin on each axis, and the limiting side fills it: 300 x 200
// on A4 gives 7.9858 - 0.1392 = 7.8466 wide and 7.8466 x 200 / 300 = 5.2311 high.
TEST(PrintLayout, PicturesFitThePageKeepingTheirProportions) {
    const FitCase cases[] = {
        {"landscape picture takes the full width", 300, 200, kA4, 7.8466f, 5.2311f},
        {"portrait picture takes the full height", 200, 400, kA4, 5.6383f, 11.2766f},
        {"square on a landscape page shrinks until its height fits", 1000, 1000, kWide, 7.75f, 7.75f},
        {"very tall picture on a wide page", 100, 1000, kWide, 0.775f, 7.75f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fitted = fitPicture(c.wide, c.high, c.page);
        ASSERT_TRUE(fitted);
        EXPECT_NEAR(fitted->width, c.width, 0.011);
        EXPECT_NEAR(fitted->height, c.height, 0.011);
        EXPECT_LE(fitted->width, c.page.width - c.page.left + 1e-4f);
        EXPECT_LE(fitted->height, c.page.height - c.page.top + 1e-4f);
        EXPECT_NEAR(fitted->width / fitted->height, static_cast<float>(c.wide) / static_cast<float>(c.high), 0.01);
    }
}

// A zero or negative pixel size fits nothing, and so does a page whose margin equals its width (5
// - 5 = 0) or whose top exceeds its height (11 - 12 < 0).
TEST(PrintLayout, NoRoomOrNoPictureFitsNothing) {
    EXPECT_FALSE(fitPicture(0, 10, kA4));
    EXPECT_FALSE(fitPicture(10, -1, kA4));
    EXPECT_FALSE(fitPicture(300, 200, PrinterPage{300, 300, 5.0f, 0.1f, 5.0f, 10.0f}));
    EXPECT_FALSE(fitPicture(200, 300, PrinterPage{300, 300, 0.1f, 12.0f, 8.0f, 11.0f}));
}

TEST(PrintLayout, FullSizeIsExactlyOneAndOtherSizesAreTenthsOfAPercent) {
    EXPECT_EQ(resizeScale(kFullSizeTenths), 1.0);
    EXPECT_DOUBLE_EQ(resizeScale(1500), 1.5);
    EXPECT_DOUBLE_EQ(resizeScale(1), 0.001);
    // The cases expect resizeTenths(p) to be 2000 - p: position 0 gives 2000, 1000 gives full
    // size, 1999 gives 1.
    EXPECT_EQ(resizeTenths(0), 2000);
    EXPECT_EQ(resizeTenths(1000), kFullSizeTenths);
    EXPECT_EQ(resizeTenths(1999), 1);
}

struct AlignCase {
    int alignment;
    double x, y;
};

TEST(PrintLayout, AnOverflowingPictureIsPlacedByItsAlignment) {
    // 10 x 14 inches on an 8 x 11 page: 2 inches too wide, 3 too high.
    const PictureInches fitted{10.0f, 14.0f};
    const PrinterPage page{300, 300, 0, 0, 8.0f, 11.0f};
    const AlignCase cases[] = {{0, 0.5, 0.25}, {1, 0.5, 0.25},  {2, 0.5, -2.75}, {3, 0.5, -1.25},
                               {4, -1.5, 0.25}, {5, -1.5, -2.75}, {6, -1.5, -1.25}, {7, -0.5, -1.25}};
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.alignment);
        PrintChoice choice;
        choice.alignment = c.alignment;
        choice.addLeft = 0.5;
        choice.addTop = 0.25;
        const auto placed = placePicture(fitted, choice, page);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_DOUBLE_EQ(placed[0].x, c.x);
        EXPECT_DOUBLE_EQ(placed[0].y, c.y);
        EXPECT_DOUBLE_EQ(placed[0].width, 10.0);
        EXPECT_DOUBLE_EQ(placed[0].height, 14.0);
    }
}

TEST(PrintLayout, TilesFillThePageRowByRowThreeHundredthsApart) {
    // 2 x 3 inches on 7 x 7: three across (2+.03+2+.03+2 = 6.06), two down (6.03).
    const PrinterPage page{300, 300, 0, 0, 7.0f, 7.0f};
    PrintChoice choice;
    choice.tile = true;
    const auto tiles = placePicture({2.0f, 3.0f}, choice, page);
    ASSERT_EQ(tiles.size(), 6u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tiles[i].x, static_cast<double>(i % 3) * 2.03, 1e-9);
        EXPECT_NEAR(tiles[i].y, static_cast<double>(i / 3) * 3.03, 1e-9);
    }
    // Margins keep the same distance on the far sides: one column and one row fewer.
    choice.addLeft = 0.6;
    choice.addTop = 0.6;
    const auto inset = placePicture({2.0f, 3.0f}, choice, page);
    ASSERT_EQ(inset.size(), 2u);
    EXPECT_DOUBLE_EQ(inset[1].x, 0.6 + 2.03);
    EXPECT_DOUBLE_EQ(inset[1].y, 0.6);
}

// Even a 9-inch tile on an 8-inch page yields one tile at the left edge.
TEST(PrintLayout, TheFirstTileIsDrawnEvenWhenItDoesNotFit) {
    PrintChoice choice;
    choice.tile = true;
    const auto tiles = placePicture({9.0f, 9.0f}, choice, PrinterPage{300, 300, 0, 0, 8.0f, 8.0f});
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].x, 0.0);
}

struct ShrinkCase {
    const char* what;
    PixelSize picture, box, shown;
};

// The panorama shrinks by 1024 / 4000 = 0.256, so its height becomes 500 x 0.256 = 128; the tall
// picture by 768 / 2000 = 0.384, giving a width of 192.
TEST(PictureFit, PicturesShrinkToTheBoxAndSmallOnesStayAsTheyAre) {
    const ShrinkCase cases[] = {
        {"smaller than the screen", {300, 200}, {1024, 768}, {300, 200}},
        {"panorama wider than the screen", {4000, 500}, {1024, 768}, {1024, 128}},
        {"taller than the screen", {500, 2000}, {1024, 768}, {192, 768}},
        {"exactly the box", {384, 384}, {384, 384}, {384, 384}},
        {"no picture", {0, 10}, {384, 384}, {0, 0}},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shrinkToFit(c.picture, c.box), c.shown);
    }
    // Centring halves the leftover space: (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284.
    EXPECT_EQ(centredOnScreen({300, 200}, {1024, 768}), (PixelPoint{362, 284}));
    EXPECT_EQ(centredOnScreen({1024, 128}, {1024, 768}), (PixelPoint{0, 320}));
}

}  // namespace
}  // namespace arkelon
