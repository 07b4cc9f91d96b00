/*
 * Lets the user pick one built-in file-type list or type their own. Every change is forwarded to a
 * FileFormats, and showRules redraws all controls from it. The check box decides which of the list
 * and the text field is visible, and the two are never shown together. Save first pushes the
 * field's text, then asks formats_.save for a result and accepts only when one comes back.
 * runFileFormatsDialog builds the FileFormats from the current text and returns that result, or
 * nothing when the dialog is cancelled.
 */
#include "gui/file_formats_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

FileFormatsDialog::FileFormatsDialog(FileFormats& formats, QWidget* parent) : QDialog(parent), formats_(formats) {
    setWindowTitle("Select File Format(s)");
    setWindowModality(Qt::ApplicationModal);
    list_ = new QComboBox(this);
    list_->setToolTip("built-in file types");
    // A list index equals the entry's position in kBuiltInFileTypes, and that index is what
    // chooseBuiltIn receives.
    for (const std::string_view types : kBuiltInFileTypes) list_->addItem(qText(types));
    own_ = new QCheckBox("&Specify your own", this);
    own_->setToolTip("specify your own file types");
    text_ = new QLineEdit(this);
    text_->setToolTip("current file types as you specified");
    hint_ = new QLabel("Format: ext,ext,ext", this);
    save_ = namedButton("Save", {285, 284, 286, 283}, "save", "save", this);
    auto* cancel = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(own_);
    layout->addWidget(text_);
    layout->addWidget(hint_);
    layout->addLayout(buttons);

    // activated fires only on a user choice, so setCurrentIndex in showRules does not call back
    // into the rules.
    connect(list_, &QComboBox::activated, this, [this](int index) { formats_.chooseBuiltIn(index); });
    connect(own_, &QCheckBox::clicked, this, [this](bool checked) {
        formats_.setOwnList(checked);
        showRules();
    });
    // textEdited is not emitted by setText, so the redraw in showRules does not feed back into the
    // rules.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) { formats_.setOwnText(text.toStdString()); });
    connect(save_, &QAbstractButton::clicked, this, [this] {
        // The field's text is sent again just before saving, so save works on exactly what is
        // shown.
        formats_.setOwnText(text_->text().toStdString());
        chosen_ = formats_.save();
        // An empty result from save keeps the window open.
        if (chosen_) accept();
    });
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    showRules();
    fitFixedDialog(this, {320, 0});
}

// Sets every control from formats_ and hides whichever of the list and the field the own-list
// setting does not use.
void FileFormatsDialog::showRules() {
    const bool own = formats_.ownList();
    own_->setChecked(own);
    list_->setVisible(!own);
    list_->setCurrentIndex(formats_.builtIn());
    text_->setVisible(own);
    hint_->setVisible(own);
    text_->setText(qText(formats_.ownText()));
}

std::optional<std::string> runFileFormatsDialog(const std::string& current, Prompts& prompts, QWidget* parent) {
    FileFormats formats(current, prompts);
    FileFormatsDialog dialog(formats, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Accept happens only after chosen_ was filled, so an accepted dialog always returns a value.
    return dialog.chosen();
}

}  // namespace arkelon
