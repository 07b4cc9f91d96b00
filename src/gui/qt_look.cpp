#include "gui/qt_look.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

#include "gui/artwork.h"
#include "gui/bitmap_button.h"

namespace arkelon {

QFont boldArial16() {
    QFont font("Arial");
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    // Text also paints check marks and the words of the fields inside a group, on a white base:
    // only a field's own words take the colour.
    if (qobject_cast<QLineEdit*>(widget)) palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void setWindowSizeLimits(QWidget* window, int width, int height) {
    window->resize(width, height);
    window->setMinimumSize(width, height);
}

namespace {

// The window manager's icon, buttons and paddings beside the caption, with room to spare for
// the larger themes.
constexpr int kTitleBarAllowance = 120;

// Counts the room of the controls the dialog hides for now while it is measured, so that they
// fit when they appear; the shown ones then share out that room.
void measureHiddenControls(QWidget* dialog, bool measure) {
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isHidden() || !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
        QSizePolicy policy = child->sizePolicy();
        policy.setRetainSizeWhenHidden(measure);
        child->setSizePolicy(policy);
    }
    if (QLayout* layout = dialog->layout()) layout->activate();
}

}  // namespace

int titleBarWidth(const QString& title) {
    // The desktop theme's title-bar font; the application font where the theme names none.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarAllowance;
}

void fitFixedDialog(QWidget* dialog, QSize least) {
    measureHiddenControls(dialog, true);
    QSize size = dialog->sizeHint().expandedTo(dialog->minimumSizeHint()).expandedTo(least);
    measureHiddenControls(dialog, false);
    size.setWidth(std::max(size.width(), titleBarWidth(dialog->windowTitle())));
    dialog->setFixedSize(size);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
}

void styleRowList(QTreeView* view) {
    view->setRootIsDecorated(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setAllColumnsShowFocus(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, kNavy);
    palette.setColor(QPalette::Text, kYellow);
    view->setPalette(palette);
}

BitmapButton* namedButton(const char* caption, const std::array<int, 4>& bitmaps, const char* name, const char* tip,
                          QWidget* parent) {
    // Dialogs borrow the main window's pictures; one whose picture reads otherwise shows its
    // own caption on the same kind of face.
    auto* button = buttonArtLabel(bitmaps[0]) == QString::fromUtf8(caption)
                       ? new BitmapButton(bitmaps, parent)
                       : new BitmapButton(labelledButtonFaces(QString::fromUtf8(caption)), parent);
    button->setText(caption);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

}  // namespace arkelon
