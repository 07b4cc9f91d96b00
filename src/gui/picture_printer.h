#pragma once
// Printing one picture: the printer prompt, the whole picture, its fit, the options and the page.
#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/print_layout.h"

class QPrinter;
class QWidget;

namespace arkelon {

class PrintOptions;
class Prompts;

// The page of the chosen printer in the layout's terms.
PrinterPage printerPage(const QPrinter& printer);

// The whole picture, also one beyond Qt's usual decoding limit; null when it cannot be read.
QImage readWholePicture(const QString& path);

// Draws every placement (inches from the printable area's top left) on one page. Many copies
// are drawn from one copy scaled once to their printed size. False when the printer could not
// be started or did not finish.
bool printPlacements(QPrinter& printer, const QImage& picture, const std::vector<Placement>& placements);

// The typed margins once Print was accepted.
struct ChosenMargins {
    double left = 0;
    double top = 0;
};

// The two questions of a print: the printer, then the options. Each returns false (or nothing)
// when the user cancels.
struct PrintQuestions {
    std::function<bool(QPrinter&)> choosePrinter;
    std::function<std::optional<ChosenMargins>(PrintOptions&, const QImage&)> chooseOptions;
};

// The real dialogs, owned by `parent`.
PrintQuestions printDialogs(QWidget* parent, Prompts& prompts,
                            std::function<void(std::string_view sentence)> tip = {});

// The whole print of the work file `path`; every failure is told through `prompts`.
void printPicture(const std::string& path, Prompts& prompts, const PrintQuestions& questions);

}  // namespace arkelon
