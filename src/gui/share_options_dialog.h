#pragma once
// The Share Options window: shows a ShareOptions and forwards clicks to it.
#include <QDialog>
#include <array>
#include <optional>
#include <string>

#include "app/share_options.h"

class QRadioButton;

namespace arkelon {

class BitmapButton;

class ShareOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ShareOptionsDialog(ShareOptions& options, QWidget* parent = nullptr);

    QRadioButton* radio(ShareForm form) const;
    BitmapButton* saveButton() const { return save_; }
    BitmapButton* cancelButton() const { return cancel_; }

private:
    ShareOptions& options_;
    std::array<QRadioButton*, 3> radios_{};
    BitmapButton* save_;
    BitmapButton* cancel_;
};

// Runs the window with `caption`; empty when it was cancelled or closed.
std::optional<ShareForm> chooseShareForm(const std::string& caption, QWidget* parent);

}  // namespace arkelon
