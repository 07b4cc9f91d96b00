/*
 * A modal one-line entry window driven by a TextEntryRequest, which supplies the caption, the
 * starting text and the mode. It masks input in password mode and adds a field chooser in search
 * mode. Save and Return check the text through textEntryRefusal and show any refusal via Prompts
 * instead of closing; entered() reads the result back after the dialog ends.
 */
#include "gui/text_entry_dialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/ops/text_entry.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// Texts run to 300 characters; the box shows a good part of one at a time.
constexpr int kVisibleCharacters = 80;

}  // namespace

TextEntryDialog::TextEntryDialog(const TextEntryRequest& request, Prompts& prompts, QWidget* parent)
    : QDialog(parent), mode_(request.mode), prompts_(prompts), edit_(new QLineEdit(qText(request.initialText), this)) {
    setWindowTitle(qText(request.caption));
    setWindowModality(Qt::ApplicationModal);

    edit_->setObjectName("text");
    edit_->setFont(boldArial16());
    edit_->setMaxLength(kTextEntryTypingLimit);
    // The width comes from the font's average character width, so the box fits about 80 characters
    // of the bold font.
    edit_->setMinimumWidth(QFontMetrics(edit_->font()).averageCharWidth() * kVisibleCharacters);
    if (mode_ == TextEntryMode::Password) edit_->setEchoMode(QLineEdit::Password);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    if (mode_ == TextEntryMode::Search) {
        fields_ = new QComboBox(this);
        fields_->setObjectName("searchField");
        fields_->setFont(boldArial16());
        fields_->addItems({"search descriptions", "search file names", "search labels"});
        // The search field's enum value is used as the index, so the three entries have to follow
        // that enum's order.
        fields_->setCurrentIndex(static_cast<int>(request.searchField));
        layout->addWidget(fields_);
    }

    auto* saveButton = namedButton("Save", {285, 284, 286, 283}, "save", "", this);
    auto* cancelButton = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(saveButton, &QAbstractButton::clicked, this, &TextEntryDialog::save);
    // Pressing Return in the field saves in the same way as the Save button.
    connect(edit_, &QLineEdit::returnPressed, this, &TextEntryDialog::save);
    connect(cancelButton, &QAbstractButton::clicked, this, &TextEntryDialog::cancelEntry);
    fitFixedDialog(this);
}

EnteredText TextEntryDialog::entered() const {
    // Outside search mode there is no combo box, and Descriptions is reported.
    const auto field = fields_ ? static_cast<SearchField>(fields_->currentIndex()) : SearchField::Descriptions;
    return {edit_->text().toStdString(), field};
}

void TextEntryDialog::save() {
    // handling_ stops a second Save or Cancel from running while the first is still in progress,
    // for example a click that arrives while the error prompt is up.
    if (handling_) return;
    handling_ = true;
    if (const auto refusal = textEntryRefusal(mode_, edit_->text().toStdString())) {
        showError(prompts_, *refusal);
        // Cleared after a refusal so the user can correct the text and save again.
        handling_ = false;
        return;
    }
    accept();
}

void TextEntryDialog::cancelEntry() {
    if (handling_) return;
    handling_ = true;
    // The text is cleared on cancel, so entered() after a rejection gives an empty string.
    edit_->clear();
    reject();
}

}  // namespace arkelon
