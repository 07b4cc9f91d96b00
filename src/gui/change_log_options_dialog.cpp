/*
 * Builds the Change Log Options window as a thin view over a ChangeLogOptions that the caller
 * passes by reference and must keep alive for the dialog's life. Each user action calls into the
 * options and then refresh. Refresh copies the options' state back into the widgets and closes the
 * dialog once the options report a result.
 */
#include "gui/change_log_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "app/change_log_options.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

ChangeLogOptionsDialog::ChangeLogOptionsDialog(ChangeLogOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      enable_(new QCheckBox("&Enable Change Logging", this)),
      sizeLabel_(new QLabel("Log Size:", this)),
      sizeList_(new QComboBox(this)),
      erase_(namedButton("Erase", {237, 236, 238, 235}, "erase", "clear change log", this)),
      view_(namedButton("View", {181, 180, 182, 179}, "view", "view change log", this)),
      save_(namedButton("Save", {285, 284, 286, 283}, "save", "save settings", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("Change Log Options");
    enable_->setObjectName("enable");
    enable_->setToolTip("enable change logs");
    QPalette white = enable_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    enable_->setPalette(white);
    sizeLabel_->setObjectName("sizeLabel");
    sizeList_->setObjectName("sizeList");
    sizeList_->setToolTip("set max number of log entries");
    for (int size : ChangeLogOptions::kSizes) sizeList_->addItem(QString::number(size));
    for (QWidget* w : {static_cast<QWidget*>(enable_), static_cast<QWidget*>(sizeLabel_),
                       static_cast<QWidget*>(sizeList_)})
        w->setFont(boldArial16());

    auto* grid = new QGridLayout(this);
    grid->addWidget(enable_, 0, 0, 1, 2);
    grid->addWidget(sizeLabel_, 1, 0);
    grid->addWidget(sizeList_, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (BitmapButton* b : {erase_, view_, save_, cancel_}) buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // toggled reaches the options only from the user, because refresh blocks the box's signals
    // while setting it.
    connect(enable_, &QCheckBox::toggled, this, [this](bool checked) {
        options_.setEnabled(checked);
        refresh();
    });
    // activated fires only for a user's choice, so refresh's own setCurrentIndex never calls
    // chooseEntry.
    connect(sizeList_, &QComboBox::activated, this, [this](int entry) {
        options_.chooseEntry(entry);
        refresh();
    });
    connect(erase_, &BitmapButton::clicked, this, [this] { run(&ChangeLogOptions::erase); });
    connect(view_, &BitmapButton::clicked, this, [this] { run(&ChangeLogOptions::view); });
    connect(save_, &BitmapButton::clicked, this, [this] { run(&ChangeLogOptions::save); });
    connect(cancel_, &BitmapButton::clicked, this, [this] { run(&ChangeLogOptions::cancel); });
    refresh();
    fitFixedDialog(this);
}

// Escape and the close box go through the options like the Cancel button; the dialog closes only
// when refresh then finds a result.
void ChangeLogOptionsDialog::reject() { run(&ChangeLogOptions::cancel); }

// Calls the given member on the options and refreshes, so the dialog closes within the same click
// if that member set a result.
void ChangeLogOptionsDialog::run(void (ChangeLogOptions::*click)()) {
    (options_.*click)();
    refresh();
}

void ChangeLogOptionsDialog::refresh() {
    // Signals are blocked while mirroring the options; otherwise setting the check box would call
    // setEnabled again.
    const QSignalBlocker blockCheck(enable_);
    const QSignalBlocker blockList(sizeList_);
    enable_->setChecked(options_.enabled());
    sizeList_->setCurrentIndex(options_.selectedEntry());
    // The size list, its label and the Erase and View buttons show only while logging is enabled;
    // Save and Cancel always stay visible.
    for (QWidget* w : {static_cast<QWidget*>(sizeLabel_), static_cast<QWidget*>(sizeList_),
                       static_cast<QWidget*>(erase_), static_cast<QWidget*>(view_)})
        w->setVisible(options_.enabled());
    // Cancelled maps to Rejected and any other result to Accepted. QDialog::done is called
    // directly because going through reject would run cancel on the options again.
    if (const auto result = options_.result())
        QDialog::done(*result == ChangeLogOptionsResult::Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

}  // namespace arkelon
