#pragma once
// The FTP (Upload) window. The upload runs on a thread of its own, so the window keeps
// drawing and Escape stops the upload instead of waiting for the server.
#include <QDialog>

#include <atomic>
#include <thread>

class QLineEdit;

namespace arkelon {

class BitmapButton;
class FtpClient;
class FtpUploadRules;
class ProgramFolders;
class SecretStore;

class FtpUploadDialog final : public QDialog {
    Q_OBJECT
public:
    FtpUploadDialog(FtpUploadRules& rules, FtpClient& client, SecretStore& secrets, const ProgramFolders& folders,
                    QWidget* parent = nullptr);
    ~FtpUploadDialog() override;

    // Escape and the close box: while an upload runs they stop it; otherwise Cancel.
    void reject() override;

private:
    void upload();
    void refresh();

    FtpUploadRules& rules_;
    FtpClient& client_;
    SecretStore& secrets_;
    const ProgramFolders& folders_;
    QLineEdit* server_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* folder_;
    QLineEdit* status_;
    BitmapButton* upload_;
    BitmapButton* cancel_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
};

}  // namespace arkelon
