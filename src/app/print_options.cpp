/*
 * Holds the Print Options dialog's state: the fitted picture, the printer page and a PrintChoice.
 * Each resize recomputes the shown size, rounded to hundredths, and calls update, which resets the
 * alignment and decides which lists are enabled. refusal checks the typed margins. placements then
 * passes the choice to placePicture, with the margins zeroed above full size.
 */
#include "app/print_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace arkelon {

namespace {

// A typed margin: a number from -1 to 100, else nothing.
std::optional<double> marginValue(const std::string& text) {
    // The whole text must be one number, so "3x" and "" are refused, as are NaN and infinity.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < -1 || value > 100) return std::nullopt;
    return value;
}

}  // namespace

// Rounds through the same "%.2f" text the fields show, so 3.14159 becomes 3.14 and comparisons
// match what the user sees.
double roundedToHundredths(double value) { return std::strtod(hundredthsText(value).c_str(), nullptr); }

std::string hundredthsText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

PrintOptions::PrintOptions(std::string fileName, PictureInches fitted, PrinterPage page)
    : fileName_(std::move(fileName)), fitted_(fitted), page_(page) {
    width_ = roundedToHundredths(fitted_.width);
    height_ = roundedToHundredths(fitted_.height);
    // update reads width_ and height_, so they must be set first.
    update();
}

std::string PrintOptions::caption() const { return "Print - " + fileName_ + " - " + orientationText(page_); }

std::vector<std::string> PrintOptions::resizeEntries() {
    std::vector<std::string> entries;
    entries.reserve(kResizeEntries);
    for (int index = 0; index < kResizeEntries; ++index) {
        const int tenths = resizeTenths(index);
        // Index 0 gives 2000 tenths, "200.0%", and index 1999 gives 1 tenth, "0.1%".
        entries.push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%");
    }
    return entries;
}

std::vector<std::string> PrintOptions::alignmentEntries() {
    return {"line up upper left corners",
            "line up lower left corners",
            "split the difference between left corners",
            "line up upper right corners",
            "line up lower right corners",
            "split the difference between right corners",
            "center"};
}

std::string PrintOptions::resolutionText() const {
    return std::to_string(page_.dpiX) + " X " + std::to_string(page_.dpiY);
}

void PrintOptions::chooseResize(int index) {
    if (index < 0 || index >= kResizeEntries) return;
    choice_.tenths = resizeTenths(index);
    // E.g. index 1500 gives 500 tenths, which is 50 percent, so a 6 inch fitted width shows as 3.
    const double percent = choice_.tenths * 0.1;
    width_ = roundedToHundredths(fitted_.width * percent * 0.01);
    height_ = roundedToHundredths(fitted_.height * percent * 0.01);
    update();
}

// A tile request is dropped while tiling is disabled.
void PrintOptions::chooseTile(bool tile) { choice_.tile = tile && tileEnabled_; }

void PrintOptions::chooseAlignment(int value) {
    if (alignmentEnabled_ && value >= 1 && value <= 7) choice_.alignment = value;
}

void PrintOptions::update() {
    const bool overflows = height_ > pageHeight() || width_ > pageWidth();
    // The list is filled again with its first entry chosen whenever the size changes.
    choice_.alignment = overflows ? 1 : 0;
    alignmentEnabled_ = overflows;
    // Two copies must fit strictly side by side and one above the other: a width of 3.9 on an 8
    // inch page passes, 4 does not.
    tileEnabled_ = width_ > 0 && height_ > 0 && 2 * width_ < pageWidth() && 2 * height_ < pageHeight();
    if (!tileEnabled_) choice_.tile = false;
}

std::optional<std::string> PrintOptions::refusal(const std::string& addLeft, const std::string& addTop) const {
    // Above full size the margins are 0 and the picture may overflow the page: that is what the
    // alignment is for, so there is nothing to check.
    if (!marginsEnabled()) return std::nullopt;
    const auto left = marginValue(addLeft);
    const auto top = marginValue(addTop);
    // A field that does not parse outranks every range check, and the left margin is checked fully
    // before the top.
    if (!left || !top) return std::string("Please enter a number between -1 and 100.    ");
    if (*left < 0) return std::string("Add to Left Margin value can not be less than 0.    ");
    // The room is the shown page width less the shown picture width; e.g. 8.25 less 6 leaves 2.25
    // inches.
    if (pageWidth() - width_ < *left) return std::string("Add to Left Margin value is larger then available margin size.    ");
    if (*top < 0) return std::string("Add to Top Margin value can not be less than 0.    ");
    if (pageHeight() - height_ < *top) return std::string("Add to Top Margin value is larger then available margin size.    ");
    return std::nullopt;
}

std::vector<Placement> PrintOptions::placements(double addLeft, double addTop) const {
    PrintChoice choice = choice_;
    // Above full size the typed margins are ignored, matching the skip in refusal.
    choice.addLeft = marginsEnabled() ? addLeft : 0;
    choice.addTop = marginsEnabled() ? addTop : 0;
    return placePicture(fitted_, choice, page_);
}

PageDiagram PrintOptions::diagram() const {
    const bool tall = page_.height > page_.width;
    const int y = tall ? 335 : 340;
    PageDiagram diagram;
    // The paper is drawn upright when the page is taller than wide and on its side otherwise; a
    // square page counts as wide.
    diagram.paper = tall ? DiagramRect{45, y, 100, 130} : DiagramRect{45, y, 130, 100};
    if (alignmentEnabled_ && choice_.alignment >= 1 && choice_.alignment <= 7) {
        static constexpr int kOffsets[7][2] = {{0, 0}, {0, 20}, {0, 10}, {20, 0}, {20, 20}, {20, 10}, {10, 10}};
        // The offset row is picked by alignment minus one, and the picture is drawn 20 smaller
        // than the paper on each side.
        const auto& offset = kOffsets[choice_.alignment - 1];
        diagram.picture = DiagramRect{45 + offset[0], y + offset[1], diagram.paper.width - 20, diagram.paper.height - 20};
        diagram.paperWord = {75, y + 40, 0, 0};
        diagram.pictureWord = {45, y - 20, 0, 0};
    }
    return diagram;
}

}  // namespace arkelon
