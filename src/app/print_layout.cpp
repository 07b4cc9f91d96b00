/*
 * Page arithmetic in inches. fitPicture sizes the picture to the printable room, resizeScale turns
 * the chosen tenths into a factor, and placePicture lays out one copy or a grid of tiles from that
 * fitted size.
 */
#include "app/print_layout.h"

namespace arkelon {

std::string orientationText(const PrinterPage& page) { return page.width > page.height ? "Landscape" : "Portrait"; }

std::optional<PictureInches> fitPicture(int pixelsWide, int pixelsHigh, const PrinterPage& page) {
    // The room is the page size less the printer's offset; e.g. width 8.5 with left 0.25 leaves
    // 8.25.
    const float roomWide = page.width - page.left;
    const float roomHigh = page.height - page.top;
    // The shrinking below would run on past zero.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || roomWide <= 0 || roomHigh <= 0) return std::nullopt;
    const float w = static_cast<float>(pixelsWide);
    const float h = static_cast<float>(pixelsHigh);
    PictureInches fitted;
    // E.g. 400x200 pixels in 8.25 by 3 inches: width 8.25 and height 4.125, then 0.01 steps until
    // the height is 3 or less.
    if (w >= h) {
        fitted.width = roomWide;
        fitted.height = fitted.width / (w / h);
        while (fitted.height > roomHigh) {
            fitted.height = fitted.height - 0.01f;
            fitted.width = fitted.height * (w / h);
        }
    } else {
        fitted.height = roomHigh;
        fitted.width = fitted.height / (h / w);
        while (fitted.width > roomWide) {
            fitted.width = fitted.width - 0.01f;
            fitted.height = fitted.width * (h / w);
        }
    }
    // A room under 0.01 inch can step a side to zero or below, which gives nothing.
    if (fitted.width <= 0 || fitted.height <= 0) return std::nullopt;
    return fitted;
}

// 500 tenths give 0.5; 1000 returns exactly 1 rather than the floating product.
double resizeScale(int tenths) { return tenths == kFullSizeTenths ? 1.0 : tenths * 0.1 * 0.01; }

std::vector<Placement> placePicture(PictureInches fitted, const PrintChoice& choice, const PrinterPage& page) {
    const double scale = resizeScale(choice.tenths);
    const double w = scale * fitted.width;
    const double h = scale * fitted.height;
    const double aL = choice.addLeft;
    const double aT = choice.addTop;
    if (choice.tile && w > 0 && h > 0) {
        std::vector<Placement> tiles;
        for (int row = 0;; ++row) {
            const double y = aT + row * (h + kTileGap);
            // The first tile is always placed. Later rows stop once their bottom passes the page
            // height less the top margin, and later columns stop the same way on the width.
            if (row > 0 && y + h > page.height - aT) break;
            for (int column = 0;; ++column) {
                const double x = aL + column * (w + kTileGap);
                if ((row > 0 || column > 0) && x + w > page.width - aL) break;
                tiles.push_back({x, y, w, h});
            }
        }
        return tiles;
    }
    // dx and dy are how far the picture overruns the page, 0 where it fits. Alignment 1 and none
    // keep the added margins.
    const double dx = w - page.width > 0 ? w - page.width : 0;
    const double dy = h - page.height > 0 ? h - page.height : 0;
    double x = aL;
    double y = aT;
    switch (choice.alignment) {
        case 2: y = aT - dy; break;
        case 3: y = aT - dy / 2; break;
        case 4: x = aL - dx; break;
        case 5: x = aL - dx, y = aT - dy; break;
        case 6: x = aL - dx, y = aT - dy / 2; break;
        // E.g. a width of 10 on an 8 inch page gives dx 2, so centring puts x at the left margin
        // minus 1.
        case 7: x = aL - dx / 2, y = aT - dy / 2; break;
        default: break;
    }
    return {{x, y, w, h}};
}

}  // namespace arkelon
