#pragma once
// Shrinking a picture into a box in whole pixels, keeping its proportions: the preview window
// fits the screen this way and the print options dialog its preview box.
namespace arkelon {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A picture that fits is kept as it is, never enlarged. Otherwise its height is cut to the
// box's and lowered a pixel at a time until the width (truncated) fits too.
PixelSize shrinkToFit(PixelSize picture, PixelSize box);

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Centred in the screen on each axis where smaller, else at 0.
PixelPoint centredOnScreen(PixelSize shown, PixelSize screen);

}  // namespace arkelon
