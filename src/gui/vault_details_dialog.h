#pragma once
// The four statistics lines of the open vault, read-only.
#include <QDialog>
#include <array>
#include <string>

class QLineEdit;

namespace arkelon {

class VaultDetailsDialog final : public QDialog {
public:
    explicit VaultDetailsDialog(const std::array<std::string, 4>& lines, QWidget* parent = nullptr);

    QLineEdit* line(int index) const { return lines_[static_cast<size_t>(index)]; }

private:
    std::array<QLineEdit*, 4> lines_{};
};

void showVaultDetails(const std::array<std::string, 4>& lines, QWidget* parent = nullptr);

}  // namespace arkelon
