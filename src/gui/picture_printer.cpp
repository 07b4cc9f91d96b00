/*
 * Prints a single picture. printPicture asks for a printer through choosePrinter, decodes the
 * whole file under a raised allocation limit, fits it to the printer's page and asks for options
 * and margins. It then draws every placement on one page. printerPage converts the printable area
 * from device dots to inches, and printPlacements converts placements back using the same
 * resolution. printDialogs supplies the real Qt dialogs behind the two callbacks. A cancel ends
 * the print silently; the other failures are reported through showError.
 */
#include "gui/picture_printer.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "app/print_options.h"
#include "core/pack/packing.h"
#include "core/ports/prompts.h"
#include "gui/print_options_dialog.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// Enough for a 1200-dpi A4 colour scan; Qt's own limit is 128 MB.
constexpr int kPrintDecodeLimitMegabytes = 2048;

}  // namespace

PrinterPage printerPage(const QPrinter& printer) {
    // One resolution serves both axes, so the first two fields hold the same value.
    const int resolution = printer.resolution();
    const QRect paint = printer.pageLayout().paintRectPixels(resolution);
    // Dots divided by resolution gives inches: at 1200 dpi, a 9600-dot width is 8.0 inches.
    const auto inches = [resolution](int dots) { return static_cast<float>(dots) / static_cast<float>(resolution); };
    return {resolution, resolution, inches(paint.x()), inches(paint.y()), inches(paint.width()), inches(paint.height())};
}

QImage readWholePicture(const QString& path) {
    // The limit is process-wide. The old value is saved and restored after the read, whether or
    // not the read succeeded.
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kPrintDecodeLimitMegabytes);
    QImageReader reader(path);
    // Auto-transform applies the orientation stored in the file, so a rotated photo prints
    // upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(before);
    return image;
}

bool printPlacements(QPrinter& printer, const QImage& picture, const std::vector<Placement>& placements) {
    // With nothing to draw, it returns false before the printer is started.
    if (placements.empty() || picture.isNull()) return false;
    const int resolution = printer.resolution();
    const auto dots = [resolution](double inches) { return inches * resolution; };
    // Every placement is drawn at the first placement's size.
    const QSizeF printed(dots(placements.front().width), dots(placements.front().height));

    QImage drawn = picture;
    // Thousands of tiles of a tiny resize would each scale the whole picture again.
    if (placements.size() > 1) {
        // Sizes are rounded up and kept at least 1: a width of 0.3 dots becomes 1.
        const QSize target(std::max(1, static_cast<int>(std::ceil(printed.width()))),
                           std::max(1, static_cast<int>(std::ceil(printed.height()))));
        // The picture is only ever scaled down. For example, a 3000×2000 picture printed at
        // 600×400 dots is drawn from a 600×400 copy.
        if (target.width() < picture.width() || target.height() < picture.height())
            drawn = picture.scaled(target.boundedTo(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPainter painter;
    // If the printer cannot start, nothing is drawn and the result is false.
    if (!painter.begin(&printer)) return false;
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    for (const Placement& place : placements)
        painter.drawImage(QRectF(dots(place.x), dots(place.y), printed.width(), printed.height()), drawn);
    // Success needs both a clean end() and a printer not in its error state.
    return painter.end() && printer.printerState() != QPrinter::Error;
}

PrintQuestions printDialogs(QWidget* parent, Prompts& prompts, std::function<void(std::string_view sentence)> tip) {
    return {[parent](QPrinter& printer) {
                QPrintDialog dialog(&printer, parent);
                return dialog.exec() == QDialog::Accepted;
            },
            [parent, &prompts, tip](PrintOptions& options, const QImage& picture) -> std::optional<ChosenMargins> {
                PrintOptionsDialog dialog(options, picture, prompts, tip, parent);
                if (dialog.exec() != QDialog::Accepted) return std::nullopt;
                // The margins are returned only when the options dialog is accepted.
                return dialog.margins();
            }};
}

void printPicture(const std::string& path, Prompts& prompts, const PrintQuestions& questions) {
    // High resolution makes resolution() the device's real dots per inch, which both conversions
    // rely on.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName("Picture");
    // Cancelling the printer choice ends the print with no message.
    if (!questions.choosePrinter(printer)) return;
    // The picture is decoded only after a printer was chosen, so a cancel costs no decoding.
    const QImage picture = readWholePicture(qText(path));
    if (picture.isNull()) {
        showError(prompts, "Unable to load picture. Not a valid image file.     ");
        return;
    }
    const PrinterPage page = printerPage(printer);
    const std::string fileName = shortName(path);
    const auto fitted = fitPicture(picture.width(), picture.height(), page);
    if (!fitted) {
        // The page leaves no printable room beside its margins.
        showError(prompts, "Unable to print: " + fileName + ".     ");
        return;
    }
    // The options begin from the fitted size and the page; the user's margins then set where the
    // placements go.
    PrintOptions options(fileName, *fitted, page);
    const auto margins = questions.chooseOptions(options, picture);
    // Cancelling the options ends the print with no message.
    if (!margins) return;
    if (!printPlacements(printer, picture, options.placements(margins->left, margins->top)))
        showError(prompts, "Unable to print: " + fileName + ".     ");
}

}  // namespace arkelon
