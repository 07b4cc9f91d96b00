#pragma once
// The four statistics lines of the open vault, read-only, and the way to verify it.
#include <QDialog>
#include <array>
#include <string>

class QLineEdit;

namespace arkelon {

class BitmapButton;

class VaultDetailsDialog final : public QDialog {
public:
    explicit VaultDetailsDialog(const std::array<std::string, 4>& lines, QWidget* parent = nullptr);

    QLineEdit* line(int index) const { return lines_[static_cast<size_t>(index)]; }
    BitmapButton* verifyButton() const { return verify_; }

private:
    std::array<QLineEdit*, 4> lines_{};
    BitmapButton* verify_ = nullptr;
};

// True when the user asked to verify the vault.
bool showVaultDetails(const std::array<std::string, 4>& lines, QWidget* parent = nullptr);

}  // namespace arkelon
