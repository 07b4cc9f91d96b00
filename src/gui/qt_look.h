#pragma once
// The look every window of the program shares: its colours, its bold font and text
// conversion, and named bitmap buttons.
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <array>
#include <string_view>

class QTreeView;
class QWidget;

namespace arkelon {

class BitmapButton;

inline const QColor kGrey(128, 128, 128);
inline const QColor kNavy(0, 0, 128);
inline const QColor kYellow(255, 255, 0);

inline QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Arial, 16 pixels high, bold.
QFont boldArial16();

// Text colour of labels, check boxes, edits and group boxes alike.
void setTextColour(QWidget* widget, const QColor& colour);

// Resizes a window to its initial size, which is also its smallest. Maximized it takes the whole
// screen: a cap at an old screen's size left it in a corner of today's.
void setWindowSizeLimits(QWidget* window, int width, int height);

// Room a window manager's title bar needs for a caption: the caption in the title-bar font,
// bold, beside the window's icon and buttons.
int titleBarWidth(const QString& title);

// Gives a dialog that is not meant to be resized its size: at least `least`, at least what its
// layout needs to show every text whole (controls it hides for now included, so they fit when
// they appear), and wide enough for its title. It has no maximize or minimize button.
void fitFixedDialog(QWidget* dialog, QSize least = {});

// A dialog's list of rows: whole rows selected, several at once, yellow on navy.
void styleRowList(QTreeView* view);

// A bitmap button with its caption, object name and tooltip.
BitmapButton* namedButton(const char* caption, const std::array<int, 4>& bitmaps, const char* name, const char* tip,
                          QWidget* parent);

}  // namespace arkelon
