#pragma once
// Where a picture lands on the printed page, in inches from the top left corner of the
// printable area: its fit to the page, the resize, the tiles and the alignment.
#include <optional>
#include <string>
#include <vector>

namespace arkelon {

// What the chosen printer tells about its page.
struct PrinterPage {
    int dpiX = 0;
    int dpiY = 0;
    // The printer's margins (its physical offsets), inches.
    float left = 0;
    float top = 0;
    // The printable size, inches.
    float width = 0;
    float height = 0;
};

// "Landscape" when the printable area is wider than high, else "Portrait".
std::string orientationText(const PrinterPage& page);

struct PictureInches {
    float width = 0;
    float height = 0;
};

// The picture of `pixelsWide` x `pixelsHigh` fitted to the page, keeping its proportions: the
// longer side takes the page's, then both shrink 0.01 inch at a time until the other fits.
// Nothing when the picture has no size or the page leaves no room beside its margins.
std::optional<PictureInches> fitPicture(int pixelsWide, int pixelsHigh, const PrinterPage& page);

// The resize list holds 200.0% down to 0.1% in steps of 0.1; an entry is a count of tenths.
inline constexpr int kFullSizeTenths = 1000;
inline constexpr int kResizeEntries = 2000;
// The tenths of entry `index` of the list.
inline int resizeTenths(int index) { return kResizeEntries - index; }
// Exactly 1 at 100.0%.
double resizeScale(int tenths);

// The tile spacing, inches.
inline constexpr double kTileGap = 0.03;

struct Placement {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct PrintChoice {
    int tenths = kFullSizeTenths;
    bool tile = false;
    // 0 for none, else 1 to 7.
    int alignment = 0;
    double addLeft = 0;
    double addTop = 0;
};

// Every copy to draw: one, or the tiles row by row. The first copy is always there.
std::vector<Placement> placePicture(PictureInches fitted, const PrintChoice& choice, const PrinterPage& page);

}  // namespace arkelon
