/*
 * Builds the CD/DVD Backup window as a view over a DiscBackupDialog holding the drive list, the
 * selection, the enabled states and the status text. refresh copies that state into the widgets.
 * The rules call refresh and keepAlive while they work, so a burn or erase runs synchronously
 * inside a click while the window keeps painting. While the rules report busy, the window refuses
 * to close and ignores further burn or erase clicks.
 */
#include "gui/disc_backup_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/disc_backup_dialog.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

DiscBackupWindow::DiscBackupWindow(DiscBackupDialog& rules, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      drives_(new QComboBox(this)),
      status_(new QLineEdit(this)),
      burn_(namedButton("Burn", {233, 232, 234, 231}, "burn", "burn CD or DVD", this)),
      erase_(namedButton("Erase", {237, 236, 238, 235}, "erase", "erase CD or DVD (rewritable media only)", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("CD/DVD Backup");
    drives_->setObjectName("drives");
    drives_->setToolTip("available burners");
    status_->setObjectName("status");
    status_->setReadOnly(true);
    status_->setAlignment(Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(drives_), static_cast<QWidget*>(status_)}) w->setFont(boldArial16());

    auto* column = new QVBoxLayout(this);
    column->addWidget(drives_);
    column->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(burn_);
    buttons->addStretch();
    buttons->addWidget(erase_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    column->addLayout(buttons);

    connect(drives_, &QComboBox::currentIndexChanged, this, [this](int index) {
        rules_.select(index);
        refresh();
    });
    connect(burn_, &BitmapButton::clicked, this, [this] { runBusy(&DiscBackupDialog::burn); });
    connect(erase_, &BitmapButton::clicked, this, [this] { runBusy(&DiscBackupDialog::erase); });
    connect(cancel_, &BitmapButton::clicked, this, [this] { reject(); });
    // Room for a drive's name and the longest status text.
    fitFixedDialog(this, {380, 150});
}

void DiscBackupWindow::refresh() {
    {
        // The blocker keeps the repopulation and setCurrentIndex from calling select back on the
        // rules.
        const QSignalBlocker block(drives_);
        // The combo is rebuilt only when its item count differs from the number of drives.
        if (drives_->count() != static_cast<int>(rules_.drives().size())) {
            drives_->clear();
            for (const DiscDrive& drive : rules_.drives()) drives_->addItem(qText(drive.name));
        }
        drives_->setCurrentIndex(rules_.selected());
    }
    drives_->setEnabled(rules_.listEnabled());
    burn_->setEnabled(rules_.burnEnabled());
    erase_->setEnabled(rules_.eraseEnabled());
    status_->setText(qText(rules_.status()));
    // repaint draws the status at once instead of waiting for the event loop, which a running
    // action is holding up.
    status_->repaint();
    // Only a working drive runs inside a click: then the window must go on painting.
    if (rules_.busy()) keepAlive();
}

// Handles pending events, paints and input included, from inside the running action.
void DiscBackupWindow::keepAlive() { QApplication::processEvents(); }

// The wait cursor covers the whole action, and the refresh afterwards shows the state it finished
// in.
void DiscBackupWindow::runBusy(void (DiscBackupDialog::*action)()) {
    if (rules_.busy()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    (rules_.*action)();
    QApplication::restoreOverrideCursor();
    refresh();
}

void DiscBackupWindow::reject() {
    if (!rules_.busy()) QDialog::reject();
}

void DiscBackupWindow::closeEvent(QCloseEvent* event) {
    if (rules_.busy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// window stays null until after open, so refresh callbacks from the rules before then are dropped
// and the explicit view.refresh covers them. The rules and the view are locals that end when exec
// returns.
void runDiscBackupWindow(DiscBurner& burner, const std::string& archive,
                         const std::function<void(std::string_view)>& tip, QWidget* parent) {
    DiscBackupWindow* window = nullptr;
    DiscBackupDialog rules(
        burner, archive, [&window] { if (window) window->refresh(); }, [] { DiscBackupWindow::keepAlive(); }, tip);
    DiscBackupWindow view(rules, parent);
    rules.open();
    window = &view;
    view.refresh();
    view.exec();
}

}  // namespace arkelon
