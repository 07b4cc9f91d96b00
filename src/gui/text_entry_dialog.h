#pragma once
// The one-line text entry window; its checks live in text_entry.h.
#include <QDialog>

#include "core/ports/prompts.h"

class QComboBox;
class QLineEdit;

namespace arkelon {

class TextEntryDialog final : public QDialog {
    Q_OBJECT
public:
    // Refusals are shown through `prompts`.
    TextEntryDialog(const TextEntryRequest& request, Prompts& prompts, QWidget* parent = nullptr);

    // The accepted text and, in search mode, the chosen field.
    EnteredText entered() const;

private:
    void save();
    void cancelEntry();

    TextEntryMode mode_;
    Prompts& prompts_;
    QLineEdit* edit_;
    QComboBox* fields_ = nullptr;
    bool handling_ = false;
};

}  // namespace arkelon
