/*
 * Builds a modal dialog on a grey background at a fixed size: the program icon, two centred bold
 * lines stacked in the middle, and a larger picture on the right. showAboutBox shows one and waits
 * until it closes.
 */
#include "gui/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/artwork.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// Ids in the program's artwork set: 102 paints the vault emblem at 32 by 32, 300 the same emblem
// at 64 by 64.
constexpr int kAboutIcon = 102;
constexpr int kAboutPicture = 300;

QLabel* picture(int id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(artwork(id));
    return label;
}

QLabel* centredLine(const char* text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(boldArial16());
    setTextColour(label, colour);
    return label;
}

}  // namespace

AboutBox::AboutBox(const std::string& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(qText(caption));
    setWindowModality(Qt::ApplicationModal);
    // With autofill on, the dialog paints the palette's Window colour behind its widgets.
    QPalette background = palette();
    background.setColor(QPalette::Window, kGrey);
    setPalette(background);
    setAutoFillBackground(true);

    edition_ = centredLine("Arkelon 2008 - Pro Edition", Qt::black, this);
    second_ = centredLine("A desktop document vault for your important files.", Qt::white, this);
    auto* lines = new QVBoxLayout;
    lines->addWidget(edition_);
    lines->addWidget(second_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture(kAboutIcon, this));
    // Stretch factor 1 gives the text column all the width the two pictures leave.
    layout->addLayout(lines, 1);
    layout->addWidget(picture(kAboutPicture, this));
    // 407 x 66 dialog units of the program's dialog font.
    fitFixedDialog(this, {610, 107});
}

void showAboutBox(const std::string& caption, QWidget* parent) { AboutBox(caption, parent).exec(); }

}  // namespace arkelon
