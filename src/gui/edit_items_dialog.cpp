/*
 * Asks which fields of the selected vault items to change, using three check boxes that start
 * unticked. Save runs the accept override, which records the ticks in choice_ before closing.
 * Cancel, Escape and the close box go through the inherited reject and leave choice_ empty.
 */
#include "gui/edit_items_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// Makes a check box with an object name and a tooltip.
QCheckBox* option(const char* name, const char* text, const char* tip, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

}  // namespace

EditItemsDialog::EditItemsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Edit Vault Items");
    setWindowModality(Qt::ApplicationModal);

    auto* group = new QGroupBox("Options", this);
    descriptions_ = option("descriptions", "Change Descriptions", "change description for all selected items", group);
    categories_ = option("categories", "Change Categories", "change category for all selected items", group);
    labels_ = option("labels", "Change Labels", "change label for all selected items", group);
    auto* options = new QVBoxLayout(group);
    for (QCheckBox* box : {descriptions_, categories_, labels_}) options->addWidget(box);

    // The four numbers are the bitmap ids that namedButton uses for the button's faces.
    auto* save = namedButton("Save", {285, 284, 286, 283}, "save", "update", this);
    auto* cancel = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);
    connect(save, &QAbstractButton::clicked, this, &EditItemsDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &EditItemsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    fitFixedDialog(this);
}

// The boxes are read only here, so a window closed any other way leaves choice_ empty.
void EditItemsDialog::accept() {
    // The values follow the boxes in order: descriptions, categories, labels.
    choice_ = MultipleEditChoice{descriptions_->isChecked(), categories_->isChecked(), labels_->isChecked()};
    QDialog::accept();
}

}  // namespace arkelon
