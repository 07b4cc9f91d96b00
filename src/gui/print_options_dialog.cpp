/*
 * Lays out the Print Options dialog at fixed pixel positions and keeps it in step with a
 * PrintOptions object that it edits in place. List changes go straight to PrintOptions, and
 * showValues and showAlignment read the resulting values and enabled states back into the widgets.
 * paintEvent draws a shrunk copy of the picture and the page diagram that PrintOptions computes.
 * print passes the typed margins to PrintOptions::refusal and only stores them and accepts when
 * nothing is refused.
 */
#include "gui/print_options_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "app/picture_fit.h"
#include "app/print_options.h"
#include "core/ports/prompts.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

constexpr int kWidth = 780;
constexpr int kHeight = 620;
constexpr int kPreviewBox = 384;
constexpr int kPreviewX = 373;

QGroupBox* group(const char* title, QRect place, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    // Smaller than the fields, so the longer titles fit their boxes.
    QFont font = boldArial16();
    font.setPixelSize(13);
    box->setFont(font);
    box->setGeometry(place);
    return box;
}

QLabel* label(const char* text, QRect place, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    shown->setFont(boldArial16());
    shown->setGeometry(place);
    return shown;
}

QLineEdit* field(const char* name, QRect place, bool editable, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(boldArial16());
    edit->setGeometry(place);
    edit->setReadOnly(!editable);
    return edit;
}

QComboBox* list(const char* name, const char* tip, QRect place, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setFont(boldArial16());
    box->setToolTip(tip);
    box->setGeometry(place);
    return box;
}

}  // namespace

PrintOptionsDialog::PrintOptionsDialog(PrintOptions& options, const QImage& picture, Prompts& prompts, SpeakTip tip,
                                       QWidget* parent)
    : QDialog(parent), options_(options), prompts_(prompts), tip_(std::move(tip)) {
    setWindowTitle(qText(options_.caption()));
    setFixedSize(kWidth, kHeight);
    // When the fitted width is not positive, preview_ stays null and paintEvent draws no preview.
    const PixelSize shown = shrinkToFit({picture.width(), picture.height()}, {kPreviewBox, kPreviewBox});
    if (shown.width > 0)
        preview_ = picture.scaled(shown.width, shown.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    group("Picture Size", {12, 8, 350, 104}, this);
    label("Height:", {24, 34, 70, 26}, this);
    pictureHeight_ = field("pictureHeight", {96, 34, 80, 26}, false, this);
    label("Width:", {190, 34, 70, 26}, this);
    pictureWidth_ = field("pictureWidth", {262, 34, 80, 26}, false, this);
    label("Resize:", {24, 72, 70, 26}, this);
    resize_ = list("resize", "resize picture", {96, 72, 120, 28}, this);
    for (const std::string& entry : PrintOptions::resizeEntries()) resize_->addItem(qText(entry));

    group("Tile Picture ", {12, 116, 170, 62}, this);
    tile_ = list("tile", "tile picture - fit as many as possible on 1 page", {24, 142, 146, 28}, this);
    tile_->addItems({"no", "yes"});
    group("Printer Resolution", {192, 116, 170, 62}, this);
    // label takes a char pointer, so the text goes to UTF-8 and back; the temporary lasts until
    // the end of the full expression, past the point where QLabel is built from it.
    label(qText(options_.resolutionText()).toUtf8().constData(), {204, 142, 150, 26}, this);

    group("Page Size", {12, 182, 170, 96}, this);
    label("Height:", {24, 208, 70, 26}, this);
    field("pageHeight", {96, 208, 76, 26}, false, this)->setText(qText(hundredthsText(options_.pageHeight())));
    label("Width:", {24, 242, 70, 26}, this);
    field("pageWidth", {96, 242, 76, 26}, false, this)->setText(qText(hundredthsText(options_.pageWidth())));
    group("Printer Margins", {192, 182, 170, 96}, this);
    label("Left:", {204, 208, 60, 26}, this);
    field("printerLeft", {276, 208, 76, 26}, false, this)->setText(qText(hundredthsText(options_.printerLeft())));
    label("Top:", {204, 242, 60, 26}, this);
    field("printerTop", {276, 242, 76, 26}, false, this)->setText(qText(hundredthsText(options_.printerTop())));

    group("Add to Margins", {192, 282, 170, 96}, this);
    label("Left:", {204, 308, 60, 26}, this);
    left_ = field("addLeft", {276, 308, 76, 26}, true, this);
    label("Top:", {204, 342, 60, 26}, this);
    top_ = field("addTop", {276, 342, 76, 26}, true, this);
    group("Adjust Picture Alignment", {12, 498, 350, 62}, this);
    alignment_ = list("alignment", "adjust picture placement", {24, 522, 326, 28}, this);
    group("Picture/Page Alignment", {12, 282, 176, 210}, this);
    // An untitled frame around the preview column; lower() puts it beneath the dialog's other
    // children so it does not hide them.
    group("", {kPreviewX - 8, 8, kPreviewBox + 16, kHeight - 16}, this)->lower();

    auto* printButton = namedButton("Print", {185, 184, 186, 183}, "print", "print", this);
    auto* cancelButton = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);
    // These geometries replace the buttons' own size: Print sits bottom-left and Cancel
    // bottom-right, 12 pixels in from the edges.
    printButton->setGeometry(12, kHeight - 33, 70, 21);
    cancelButton->setGeometry(kWidth - 12 - 70, kHeight - 33, 70, 21);
    connect(printButton, &QAbstractButton::clicked, this, [this] { print(); });
    connect(cancelButton, &QAbstractButton::clicked, this, [this] { reject(); });

    // Set before the currentIndexChanged connections, so this first selection does not call
    // chooseResize.
    resize_->setCurrentIndex(options_.resizeIndex());
    left_->setText("0.00");
    top_->setText("0.00");
    // activated comes only from the user's choice, so the tips are spoken then and not when code
    // changes an index.
    connect(resize_, &QComboBox::activated, this,
            [this] { speak("This should be used to adjust your picture size and keep its ratio intact."); });
    connect(tile_, &QComboBox::activated, this,
            [this] { speak("This should be used to print your picture as many time as it fits on your page."); });
    connect(alignment_, &QComboBox::activated, this, [this] {
        speak("This should be used to adjust paper in case picture is larger then the print area available.");
    });
    // A new resize can change the picture size and whether margins, tile and alignment are
    // allowed, so everything is shown again.
    connect(resize_, &QComboBox::currentIndexChanged, this, [this](int index) {
        options_.chooseResize(index);
        showValues();
    });
    connect(tile_, &QComboBox::currentIndexChanged, this, [this](int index) { options_.chooseTile(index == 1); });
    connect(alignment_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // PrintOptions numbers alignments from 1 while the list counts from 0; an index of -1 (no
        // entry) is not passed on.
        if (index >= 0) options_.chooseAlignment(index + 1);
        update();
    });
    showValues();
}

void PrintOptionsDialog::speak(std::string_view sentence) const {
    if (tip_) tip_(sentence);
}

QRect PrintOptionsDialog::previewRect() const {
    // Centres the preview in the 384-pixel box across and on the dialog height, less 4, down. For
    // example, a 200x300 preview gets x = 373 + (384 - 200) / 2 = 465 and y = (620 - 300 - 4) / 2
    // = 158.
    const int x = kPreviewX + (preview_.width() < kPreviewBox ? (kPreviewBox - preview_.width()) / 2 : 0);
    return {x, (height() - preview_.height() - 4) / 2, preview_.width(), preview_.height()};
}

void PrintOptionsDialog::showValues() {
    pictureHeight_->setText(qText(hundredthsText(options_.pictureHeight())));
    pictureWidth_->setText(qText(hundredthsText(options_.pictureWidth())));
    // Disabled margins go back to 0.00, so a disabled field never keeps a value typed earlier.
    if (!options_.marginsEnabled()) {
        left_->setText("0.00");
        top_->setText("0.00");
    }
    left_->setEnabled(options_.marginsEnabled());
    top_->setEnabled(options_.marginsEnabled());
    tile_->setEnabled(options_.tileEnabled());
    // A disabled tile list is forced back to "no"; when it was on "yes", that change also reaches
    // chooseTile(false) through the signal.
    if (!options_.tileEnabled()) tile_->setCurrentIndex(0);
    showAlignment();
    update();
}

void PrintOptionsDialog::showAlignment() {
    // Signals are blocked while the list is emptied and refilled, so the rebuild never calls
    // chooseAlignment.
    const QSignalBlocker quiet(alignment_);
    alignment_->clear();
    if (options_.alignmentEnabled()) {
        for (const std::string& entry : PrintOptions::alignmentEntries()) alignment_->addItem(qText(entry));
        // choice().alignment counts from 1, so the list index is one less.
        alignment_->setCurrentIndex(options_.choice().alignment - 1);
    }
    alignment_->setEnabled(options_.alignmentEnabled());
}

void PrintOptionsDialog::print() {
    const std::string left = left_->text().trimmed().toStdString();
    const std::string top = top_->text().trimmed().toStdString();
    // A refusal leaves the dialog open, with the message shown.
    if (const auto refusal = options_.refusal(left, top)) {
        showError(prompts_, *refusal);
        return;
    }
    margins_ = {left_->text().toDouble(), top_->text().toDouble()};
    accept();
}

void PrintOptionsDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    if (!preview_.isNull()) painter.drawImage(previewRect().topLeft(), preview_);
    const PageDiagram diagram = options_.diagram();
    const auto rect = [](const DiagramRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    painter.setPen(Qt::black);
    // Without a picture rectangle the paper is drawn white with an outline and no words. Otherwise
    // the paper is black and the picture white, each labelled in the other's colour.
    if (!diagram.picture) {
        painter.fillRect(rect(diagram.paper), Qt::white);
        painter.drawRect(rect(diagram.paper));
        return;
    }
    painter.fillRect(rect(diagram.paper), Qt::black);
    painter.fillRect(rect(*diagram.picture), Qt::white);
    QFont verdana("Verdana");
    verdana.setPixelSize(12);
    verdana.setBold(true);
    painter.setFont(verdana);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(diagram.paperWord.x, diagram.paperWord.y), "Paper");
    painter.setPen(Qt::white);
    painter.drawText(QPoint(diagram.pictureWord.x, diagram.pictureWord.y), "Picture");
}

}  // namespace arkelon
