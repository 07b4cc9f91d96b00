#pragma once
// The rules of the Print Options dialog: the values it shows, which lists are enabled, what
// Print refuses and in which order, and its page diagram. The dialog only draws them.
#include <optional>
#include <string>
#include <vector>

#include "app/print_layout.h"

namespace arkelon {

// Two decimals, as the fields show them.
double roundedToHundredths(double value);
// "%.2f".
std::string hundredthsText(double value);

struct DiagramRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DiagramRect&) const = default;
};

// The page diagram: the paper, and while an alignment is chosen the black paper with the white
// picture and their words.
struct PageDiagram {
    DiagramRect paper;
    std::optional<DiagramRect> picture;
    DiagramRect paperWord;    // where "Paper" is written (x, y)
    DiagramRect pictureWord;  // where "Picture" is written (x, y)
};

class PrintOptions {
public:
    PrintOptions(std::string fileName, PictureInches fitted, PrinterPage page);

    std::string caption() const;
    // "200.0%" down to "0.1%".
    static std::vector<std::string> resizeEntries();
    static std::vector<std::string> alignmentEntries();
    std::string resolutionText() const;

    int resizeIndex() const { return kResizeEntries - choice_.tenths; }
    void chooseResize(int index);
    void chooseTile(bool tile);
    // 1 to 7.
    void chooseAlignment(int value);

    // The shown values, rounded to two decimals.
    double pictureWidth() const { return width_; }
    double pictureHeight() const { return height_; }
    double pageWidth() const { return roundedToHundredths(page_.width); }
    double pageHeight() const { return roundedToHundredths(page_.height); }
    double printerLeft() const { return roundedToHundredths(page_.left); }
    double printerTop() const { return roundedToHundredths(page_.top); }

    bool marginsEnabled() const { return choice_.tenths <= kFullSizeTenths; }
    bool alignmentEnabled() const { return alignmentEnabled_; }
    bool tileEnabled() const { return tileEnabled_; }
    const PrintChoice& choice() const { return choice_; }

    // Print's checks of the two typed margins, in order; the first refusal, or nothing.
    std::optional<std::string> refusal(const std::string& addLeft, const std::string& addTop) const;
    // What to print once Print was accepted with these margins.
    std::vector<Placement> placements(double addLeft, double addTop) const;

    PageDiagram diagram() const;

private:
    void update();

    std::string fileName_;
    PictureInches fitted_;
    PrinterPage page_;
    PrintChoice choice_;
    double width_ = 0;
    double height_ = 0;
    bool alignmentEnabled_ = false;
    bool tileEnabled_ = false;
};

}  // namespace arkelon
