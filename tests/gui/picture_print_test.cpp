// Printing pictures to a PDF file and reading the file back with poppler's tools: the sizes of
// the placed pictures (pdfimages) and where they landed on the rendered page (pdftoppm).
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/print_options.h"
#include "gui/picture_printer.h"
#include "gui/preview_window.h"
#include "gui/qt_look.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

bool hasTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0; }

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// One row of `pdfimages -list`: the placed picture's pixels and their density.
struct PlacedImage {
    int width = 0;
    int height = 0;
    double xPpi = 0;
    double yPpi = 0;
};

std::vector<PlacedImage> placedImages(const std::string& pdf) {
    std::istringstream lines(output("pdfimages -list '" + pdf + "'"));
    std::vector<PlacedImage> images;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type;
        PlacedImage image;
        if (!(fields >> page >> num >> type >> image.width >> image.height) || type != "image") continue;
        std::string skip;
        for (int i = 0; i < 6; ++i) fields >> skip;  // color comp bpc enc interp object
        fields >> skip;                               // object generation
        fields >> image.xPpi >> image.yPpi;
        images.push_back(image);
    }
    return images;
}

// The bounding box, in inches, of everything not white on the page rendered at `dpi`.
QRectF inkBox(const std::string& pdf, const std::string& prefix, int dpi) {
    output("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf + "' '" + prefix + "'");
    const QImage page(qText(prefix + ".png"));
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {static_cast<double>(left) / dpi, static_cast<double>(top) / dpi, static_cast<double>(right - left + 1) / dpi,
            static_cast<double>(bottom - top + 1) / dpi};
}

class PicturePrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureQApplication();
        if (!hasTool("pdfimages") || !hasTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(QColor(20, 40, 160));
        ASSERT_TRUE(picture.save(qText(dir.file("photo.png"))));
    }

    // Prints photo.png on A4 with what `choose` picks in the options.
    void print(const std::function<void(PrintOptions&)>& choose, ChosenMargins margins = {}) {
        PrintQuestions questions{[this](QPrinter& printer) {
                                     printer.setOutputFormat(QPrinter::PdfFormat);
                                     printer.setPageSize(QPageSize(QPageSize::A4));
                                     printer.setOutputFileName(qText(pdf));
                                     page = printerPage(printer);
                                     return true;
                                 },
                                 [&](PrintOptions& options, const QImage&) -> std::optional<ChosenMargins> {
                                     choose(options);
                                     EXPECT_FALSE(options.refusal(hundredthsText(margins.left),
                                                                  hundredthsText(margins.top)));
                                     return margins;
                                 }};
        printPicture(dir.file("photo.png"), prompts, questions);
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
    std::string pdf = dir.file("out.pdf");
    PrinterPage page;
};

TEST_F(PicturePrintTest, APlainPictureIsPrintedAtItsSizeAndMargins) {
    print([](PrintOptions& options) { options.chooseResize(1500); }, {0.5, 1.0});  // 50.0%
    EXPECT_TRUE(prompts.shown().empty());
    const auto images = placedImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    // The fit takes the whole room, then half of it.
    const double width = 0.5 * (page.width - page.left);
    EXPECT_NEAR(images[0].width / images[0].xPpi, width, 0.02);
    EXPECT_NEAR(images[0].height / images[0].yPpi, width * 2 / 3, 0.02);

    const QRectF ink = inkBox(pdf, dir.file("page"), 100);
    EXPECT_NEAR(ink.x(), page.left + 0.5, 0.02);
    EXPECT_NEAR(ink.y(), page.top + 1.0, 0.02);
    EXPECT_NEAR(ink.width(), width, 0.03);
}

TEST_F(PicturePrintTest, TilesAreSmallCopiesThreeHundredthsApart) {
    print([](PrintOptions& options) {
        options.chooseResize(1750);  // 25.0%
        options.chooseTile(true);
    });
    const double w = 0.25 * (page.width - page.left);
    const double h = w * 2 / 3;
    const auto images = placedImages(pdf);
    // Four across and eight down the A4 page.
    ASSERT_EQ(images.size(), 32u);
    for (const PlacedImage& image : images) {
        EXPECT_NEAR(image.width / image.xPpi, w, 0.02);
        EXPECT_NEAR(image.height / image.yPpi, h, 0.02);
        // Scaled once to the printed size, not the whole picture each time.
        EXPECT_LT(image.width, 3000);
    }
    const QRectF ink = inkBox(pdf, dir.file("page"), 100);
    EXPECT_NEAR(ink.x(), page.left, 0.02);
    EXPECT_NEAR(ink.y(), page.top, 0.02);
    EXPECT_NEAR(ink.width(), 4 * w + 3 * 0.03, 0.03);
    EXPECT_NEAR(ink.height(), 8 * h + 7 * 0.03, 0.03);
}

TEST_F(PicturePrintTest, ACentredOverflowSpillsEvenlyOverBothSides) {
    print([](PrintOptions& options) {
        options.chooseResize(500);  // 150.0%
        options.chooseAlignment(7);
    });
    const double w = 1.5 * (page.width - page.left);
    const double h = w * 2 / 3;
    const auto images = placedImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].width / images[0].xPpi, w, 0.02);
    // Wider than the page: x = -(w - W) / 2 from the printable area, so it covers the whole
    // paper's width; it fits in height, so its top stays on the margin.
    const QRectF ink = inkBox(pdf, dir.file("page"), 50);
    EXPECT_NEAR(ink.x(), 0, 0.03);
    EXPECT_NEAR(ink.width(), 8.27, 0.03);
    EXPECT_NEAR(ink.y(), page.top, 0.03);
    EXPECT_NEAR(ink.height(), h, 0.04);
}

TEST_F(PicturePrintTest, FailuresAreReportedNeverSilent) {
    dir.write("broken.png", "not a picture at all");
    struct Case {
        std::string picture;
        std::string output;
        std::string shown;
    };
    const Case cases[] = {
        {dir.file("broken.png"), dir.file("out.pdf"), "Unable to load picture. Not a valid image file.     "},
        {dir.file("photo.png"), dir.file("no/such/folder/out.pdf"), "Unable to print: photo.png.     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        test::ScriptedPrompts replies;
        PrintQuestions questions{[&](QPrinter& printer) {
                                     printer.setOutputFormat(QPrinter::PdfFormat);
                                     printer.setOutputFileName(qText(c.output));
                                     return true;
                                 },
                                 [](PrintOptions&, const QImage&) { return std::optional<ChosenMargins>(ChosenMargins{}); }};
        printPicture(c.picture, replies, questions);
        ASSERT_EQ(replies.shown().size(), 1u);
        EXPECT_EQ(replies.shown()[0].text, c.shown);
        EXPECT_EQ(replies.shown()[0].icon, Icon::Error);
    }
}

TEST_F(PicturePrintTest, APictureBeyondQtsUsualLimitStillPrintsAndPreviews) {
    if (!hasTool("convert")) GTEST_SKIP() << "imagemagick is not installed";
    // 6000 x 6000 at four bytes a pixel is past Qt's 128 MB.
    const std::string big = dir.file("big.jpg");
    output("convert -size 6000x6000 xc:'#2040a0' '" + big + "'");
    EXPECT_TRUE(QImage(qText(big)).isNull());
    const QImage whole = readWholePicture(qText(big));
    EXPECT_EQ(whole.size(), QSize(6000, 6000));
    // The preview reads it straight at the size it is shown.
    EXPECT_EQ(readFitted(qText(big), {1024, 768}).size(), QSize(768, 768));
}

}  // namespace
}  // namespace arkelon
