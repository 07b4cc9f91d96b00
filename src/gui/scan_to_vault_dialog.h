#pragma once
// The Scan To Vault dialog: the source list, Scan and Cancel. The page is taken on a thread of
// its own, so the window keeps painting and Cancel reaches a device that does not answer.
#include <QDialog>
#include <optional>
#include <string>

#include "app/scan_to_vault.h"

class QComboBox;

namespace arkelon {

class BitmapButton;

class ScanToVaultDialog final : public QDialog {
public:
    ScanToVaultDialog(ScanToVaultServices services, const std::string& tempFolder, QWidget* parent = nullptr);

    // The scanned file once the dialog ended with OK.
    const std::optional<std::string>& scanned() const { return scanned_; }
    bool scanning() const { return busy_; }
    QComboBox* sourceList() const { return list_; }
    BitmapButton* scanButton() const { return scan_; }

    void scan();

protected:
    void reject() override;

private:
    void showEnabled();

    Scanner& scanner_;
    ScanToVault model_;
    QComboBox* list_ = nullptr;
    BitmapButton* scan_ = nullptr;
    BitmapButton* cancel_ = nullptr;
    std::optional<std::string> scanned_;
    bool busy_ = false;
    bool closeWhenDone_ = false;
};

// The page as a picture file: JPEG at full quality.
bool savePage(const ScannedPage& page, const std::string& path);

}  // namespace arkelon
