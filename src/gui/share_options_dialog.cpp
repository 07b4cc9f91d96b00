/*
 * Builds the Share Options window over a caller-owned ShareOptions: one radio button per
 * kShareFormRadios entry, plus Save and Cancel. Each radio click passes its form to
 * ShareOptions.choose and then re-reads saveEnabled, so the window keeps no choice of its own.
 * chooseShareForm runs the window modally and, once it is accepted, reads the form back from the
 * same ShareOptions.
 */
#include "gui/share_options_dialog.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

ShareOptionsDialog::ShareOptionsDialog(ShareOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      save_(namedButton("Save", {285, 284, 286, 283}, "save", "share vault item", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle(qText(options_.caption()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 14);
    // Each radio goes into radios_ at the same index as its table entry, and radio() depends on
    // that when it maps a form back to its button.
    for (size_t i = 0; i < kShareFormRadios.size(); ++i) {
        const ShareFormRadio& entry = kShareFormRadios[i];
        auto* radio = new QRadioButton(entry.text, this);
        radio->setObjectName(QString("radio%1").arg(entry.id));
        radio->setToolTip(entry.tooltip);
        radio->setFont(boldArial16());
        setTextColour(radio, Qt::white);
        radios_[i] = radio;
        layout->addWidget(radio);
        // The form is captured by value, so each lambda keeps its own entry's form after the loop
        // moves on.
        connect(radio, &QRadioButton::clicked, this, [this, form = entry.form] {
            options_.choose(form);
            save_->setEnabled(options_.saveEnabled());
        });
    }
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // Sets Save's starting state before any click, from whatever ShareOptions already holds.
    save_->setEnabled(options_.saveEnabled());
    connect(save_, &BitmapButton::clicked, this, [this] {
        // The check is repeated on click, so accepting follows ShareOptions and not only the
        // button's enabled state.
        if (options_.saveEnabled()) accept();
    });
    connect(cancel_, &BitmapButton::clicked, this, &QDialog::reject);
    fitFixedDialog(this, QSize(300, 170));
}

QRadioButton* ShareOptionsDialog::radio(ShareForm form) const {
    for (size_t i = 0; i < kShareFormRadios.size(); ++i)
        if (kShareFormRadios[i].form == form) return radios_[i];
    return nullptr;
}

std::optional<ShareForm> chooseShareForm(const std::string& caption, QWidget* parent) {
    ShareOptions options(caption);
    ShareOptionsDialog dialog(options, parent);
    // Closing or cancelling gives an empty result; options.form() is read only after the dialog is
    // accepted.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return options.form();
}

}  // namespace arkelon
