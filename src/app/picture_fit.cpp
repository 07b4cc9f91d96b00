/*
 * Integer geometry for fitting a picture into a box and centring it on screen.
 */
#include "app/picture_fit.h"

#include <algorithm>

namespace arkelon {

PixelSize shrinkToFit(PixelSize picture, PixelSize box) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    if (picture.height <= box.height && picture.width <= box.width) return picture;
    const double ratio = static_cast<double>(picture.width) / picture.height;
    int height = std::min(picture.height, box.height);
    // E.g. 300x100 into 150x150: the ratio is 3, and height starts at 100 and falls to 50, where
    // width 150 fits.
    for (; height > 0; --height) {
        const int width = static_cast<int>(ratio * height);
        if (width <= box.width) return {width, height};
    }
    return {};
}

PixelPoint centredOnScreen(PixelSize shown, PixelSize screen) {
    // Integer halving: on a 1024 wide screen, 1001 wide gives x 11.
    return {shown.width < screen.width ? (screen.width - shown.width) / 2 : 0,
            shown.height < screen.height ? (screen.height - shown.height) / 2 : 0};
}

}  // namespace arkelon
