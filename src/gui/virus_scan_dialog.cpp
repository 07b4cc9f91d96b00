/*
 * Presents a ScanDialogRules as the Scan For Viruses window: a read-only scanner path, an editable
 * parameters line, and Change, Scan and Cancel buttons. Typed parameters and Change clicks go to
 * the rules object first, and refresh then rewrites the path and Scan's enabled state from it.
 * Every way out, including Escape and the close box, passes through finish, which keeps the dialog
 * open while the rules do not allow closing.
 */
#include "gui/virus_scan_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/virus_scan.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// Wraps one widget in a titled group whose title is white and bold.
QGroupBox* whiteGroup(const char* title, QWidget* content, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    setTextColour(group, Qt::white);
    group->setFont(boldArial16());
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(content);
    return group;
}

}  // namespace

VirusScanDialog::VirusScanDialog(ScanDialogRules& rules, const ProgramFolders& folders, const std::string& itemName,
                                 QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      folders_(folders),
      path_(new QLineEdit(this)),
      parameters_(new QLineEdit(this)),
      scan_(namedButton("Scan", {249, 248, 250, 247}, "scan", "scan for viruses", this)),
      change_(namedButton("Change", {269, 268, 270, 267}, "change", "specify virus scanner to use", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("Scan For Viruses:  " + qText(itemName));
    path_->setObjectName("scanner");
    path_->setReadOnly(true);
    path_->setMaxLength(static_cast<int>(kMaxScannerPath));
    parameters_->setObjectName("parameters");
    parameters_->setToolTip("optional virus scanner parameters");
    parameters_->setMaxLength(500);
    // The parameters are set only here; after that, only textEdited pushes them back, so refresh
    // never overwrites what the user is typing.
    parameters_->setText(qText(rules_.choice().parameters));
    for (QLineEdit* edit : {path_, parameters_}) edit->setFont(boldArial16());

    auto* column = new QVBoxLayout(this);
    auto* scannerRow = new QHBoxLayout;
    scannerRow->addWidget(whiteGroup("Current Virus Scanner", path_, this), 1);
    scannerRow->addWidget(change_, 0, Qt::AlignTop);
    column->addLayout(scannerRow);
    column->addWidget(whiteGroup("Current Virus Scanner Parameters [Optional]", parameters_, this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scan_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    column->addLayout(buttons);

    connect(parameters_, &QLineEdit::textEdited, this,
            [this](const QString& text) { rules_.setParameters(text.toStdString()); });
    connect(change_, &BitmapButton::clicked, this, [this] {
        // change may pick a new scanner path; refresh then shows it and checks again whether
        // scanning is allowed.
        rules_.change(folders_);
        refresh();
    });
    connect(scan_, &BitmapButton::clicked, this, [this] { finish(true); });
    connect(cancel_, &BitmapButton::clicked, this, [this] { finish(false); });
    refresh();
    fitFixedDialog(this, {520, 0});
}

void VirusScanDialog::reject() { finish(false); }

void VirusScanDialog::refresh() {
    path_->setText(qText(rules_.choice().path));
    scan_->setEnabled(rules_.scanEnabled());
}

void VirusScanDialog::finish(bool scan) {
    // When mayClose refuses, the dialog stays open and returns neither Accepted nor Rejected.
    if (!rules_.mayClose()) return;
    QDialog::done(scan ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace arkelon
