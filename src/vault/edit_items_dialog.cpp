/*
 * A modal dialog in which the user ticks whether to change descriptions, categories or labels of
 * all selected items. Save runs accept, which copies the three boxes into choice_ before closing;
 * Cancel rejects and leaves choice_ untouched.
 */
#include "vault/edit_items_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/bitmap_button.h"

namespace arkelon {

namespace {

// The check box is given to parent, which owns it; the object name allows finding it later.
QCheckBox* option(const char* name, const char* text, const char* tip, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

// The four numbers are passed straight to BitmapButton.
BitmapButton* button(const char* name, const char* caption, const std::array<int, 4>& bitmaps, const char* tip,
                     QWidget* parent) {
    auto* made = new BitmapButton(bitmaps, parent);
    made->setObjectName(name);
    made->setText(caption);
    made->setToolTip(tip);
    return made;
}

}  // namespace

EditItemsDialog::EditItemsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Edit Vault Items");
    // While the dialog is open, input to every other window of the program is blocked.
    setWindowModality(Qt::ApplicationModal);

    auto* group = new QGroupBox("Options", this);
    descriptions_ = option("descriptions", "Change Descriptions", "change description for all selected items", group);
    categories_ = option("categories", "Change Categories", "change category for all selected items", group);
    labels_ = option("labels", "Change Labels", "change label for all selected items", group);
    auto* options = new QVBoxLayout(group);
    for (QCheckBox* box : {descriptions_, categories_, labels_}) options->addWidget(box);

    auto* save = button("save", "Save", {285, 284, 286, 283}, "update", this);
    auto* cancel = button("cancel", "Cancel", {229, 228, 230, 227}, "cancel", this);
    connect(save, &QAbstractButton::clicked, this, &EditItemsDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &EditItemsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void EditItemsDialog::accept() {
    // The boxes are read only here, so choice_ changes only when the user saves.
    choice_ = MultipleEditChoice{descriptions_->isChecked(), categories_->isChecked(), labels_->isChecked()};
    QDialog::accept();
}

}  // namespace arkelon
