/*
 * Shows four caller-supplied statistics lines in read-only boxes on a grey window, with a Verify
 * button that accepts the dialog. showVaultDetails runs the window modally and reports whether
 * Verify was pressed; closing the window counts as not verifying.
 */
#include "gui/vault_details_dialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/artwork.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

VaultDetailsDialog::VaultDetailsDialog(const std::array<std::string, 4>& lines, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Vault Details");
    setWindowModality(Qt::ApplicationModal);
    QPalette background = palette();
    background.setColor(QPalette::Window, kGrey);
    setPalette(background);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    // lines_ and the argument both hold four entries, so the same index fills one box from one
    // line.
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setMaxLength(150);
        edit->setFont(boldArial16());
        edit->setMinimumWidth(520);
        // The size-in-vault and ratio lines are drawn white, on the window's grey.
        if (i >= 2) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, kGrey);
            palette.setColor(QPalette::Text, Qt::white);
            edit->setPalette(palette);
        }
        edit->setText(qText(lines[i]));
        // Moves the cursor to the start so that a line longer than its box shows its beginning.
        edit->setCursorPosition(0);
        layout->addWidget(edit);
        lines_[i] = edit;
    }
    verify_ = new BitmapButton(labelledButtonFaces("Verify"), this);
    verify_->setText("Verify");
    verify_->setToolTip("read every item back and check it against its checksum");
    layout->addWidget(verify_, 0, Qt::AlignRight);
    // Verify is the only way to accept; Escape and the close box both reject.
    connect(verify_, &QAbstractButton::clicked, this, &QDialog::accept);
    fitFixedDialog(this);
}

bool showVaultDetails(const std::array<std::string, 4>& lines, QWidget* parent) {
    return VaultDetailsDialog(lines, parent).exec() == QDialog::Accepted;
}

}  // namespace arkelon
