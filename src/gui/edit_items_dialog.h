#pragma once
// The Edit Vault Items window: which of the selected rows' fields to change.
#include <QDialog>
#include <optional>

#include "app/item_editor.h"

class QCheckBox;

namespace arkelon {

class EditItemsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit EditItemsDialog(QWidget* parent = nullptr);

    // The ticked boxes once Save closed the window; empty after Cancel.
    std::optional<MultipleEditChoice> choice() const { return choice_; }

    void accept() override;

private:
    QCheckBox* descriptions_;
    QCheckBox* categories_;
    QCheckBox* labels_;
    std::optional<MultipleEditChoice> choice_;
};

}  // namespace arkelon
