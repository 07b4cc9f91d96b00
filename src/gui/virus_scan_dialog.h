#pragma once
// The Scan For Viruses dialog: shows a ScanDialogRules and forwards clicks to it.
#include <QDialog>
#include <string>

class QLineEdit;

namespace arkelon {

class BitmapButton;
class ProgramFolders;
class ScanDialogRules;

class VirusScanDialog final : public QDialog {
public:
    VirusScanDialog(ScanDialogRules& rules, const ProgramFolders& folders, const std::string& itemName,
                    QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    void refresh();
    void finish(bool scan);

    ScanDialogRules& rules_;
    const ProgramFolders& folders_;
    QLineEdit* path_;
    QLineEdit* parameters_;
    BitmapButton* scan_;
    BitmapButton* change_;
    BitmapButton* cancel_;
};

}  // namespace arkelon
