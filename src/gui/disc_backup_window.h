#pragma once
// The "CD/DVD Backup" dialog: shows a DiscBackupDialog and forwards clicks to it. While a burn
// or erase runs it keeps painting, but neither Cancel, Escape nor the close box closes it:
// the burning library is still using the drive.
#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

class QComboBox;
class QLineEdit;

namespace arkelon {

class BitmapButton;
class DiscBackupDialog;
class DiscBurner;

class DiscBackupWindow final : public QDialog {
public:
    DiscBackupWindow(DiscBackupDialog& rules, QWidget* parent = nullptr);

    // Shows the rules' state; the view's part of their change and waiting calls.
    void refresh();
    static void keepAlive();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runBusy(void (DiscBackupDialog::*action)());

    DiscBackupDialog& rules_;
    QComboBox* drives_;
    QLineEdit* status_;
    BitmapButton* burn_;
    BitmapButton* erase_;
    BitmapButton* cancel_;
};

// Lists the drives and runs the dialog for the one archive file until the user closes it.
void runDiscBackupWindow(DiscBurner& burner, const std::string& archive,
                         const std::function<void(std::string_view)>& tip, QWidget* parent);

}  // namespace arkelon
