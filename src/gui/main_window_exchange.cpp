// The window's reports (F8, the change log's View) and Edit → Upload.
#include <chrono>

#include "app/report_command.h"
#include "app/upload_command.h"
#include "gui/export_options_dialog.h"
#include "gui/ftp_upload_dialog.h"
#include "gui/main_window.h"
#include "gui/qt_progress.h"
#include "platform/linux/curl_ftp_client.h"
#include "platform/linux/libsecret_store.h"

namespace arkelon {

namespace {

// Long enough for the desktop's own prompt to unlock a keyring.
constexpr std::chrono::seconds kSecretDeadline{60};

}  // namespace

// The export-options callback runs the dialog in place, editing the options it is handed by
// reference.
ReportServices MainWindow::reportServices() {
    return {services_.folders, services_.prompts, services_.apps,
            [this](ExportOptions& options) { runExportOptionsDialog(options, this); }};
}

// Only the details export receives the list's sortTail(); the change log export below gets just
// the vault.
void MainWindow::exportDetails() { exportVaultDetails(reportServices(), state_.vault, state_.list.sortTail()); }

void MainWindow::exportLog() { exportChangeLog(reportServices(), state_.vault); }

void MainWindow::uploadItem(const std::string& rowKey) {
    // secrets lives until this function returns, which covers every use of it in the upload
    // callback below.
    const std::unique_ptr<SecretStore> secrets = desktopSecretStore(kSecretDeadline);
    CurlFtpClient client;
    // The callback holds client and secrets by reference, so it is only valid while
    // arkelon::uploadItem runs.
    UploadServices services{services_.folders, services_.prompts, *progress_, [&](const std::string& workFile) {
                                // The FTP fields are loaded again on each upload, from the folders
                                // and the secret store.
                                FtpUploadRules rules(workFile, loadFtpFields(services_.folders, *secrets),
                                                     services_.prompts);
                                // The dialog's exec result is ignored; the rules object alone
                                // reports whether the upload happened.
                                FtpUploadDialog(rules, client, *secrets, services_.folders, this).exec();
                                return rules.uploaded();
                            }};
    // Qualified, so the call reaches the free function and not this member of the same name.
    arkelon::uploadItem(state_, services, rowKey);
}

}  // namespace arkelon
