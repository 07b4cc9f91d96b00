/*
 * Runs the Scan To Vault dialog around a ScanToVault model, which lists the sources and decides
 * when scanning is allowed. The dialog runs the acquisition on a worker thread while a local event
 * loop keeps the window alive. It then saves the page as a JPEG into the model's work file and
 * lets the model decide whether to accept. A Cancel during a scan only asks the device to stop,
 * and the dialog closes after the worker returns.
 */
#include "gui/scan_to_vault_dialog.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <thread>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 130;

}  // namespace

bool savePage(const ScannedPage& page, const std::string& path) {
    // Zero or negative dimensions return false before any image is built.
    if (page.width <= 0 || page.height <= 0) return false;
    // The image wraps the page's bytes, with rows packed at three bytes per pixel: a
    // 100-pixel-wide page has 300-byte rows.
    const QImage image(page.rgb.data(), page.width, page.height, page.width * 3, QImage::Format_RGB888);
    return image.save(qText(path), "JPEG", 100);
}

ScanToVaultDialog::ScanToVaultDialog(ScanToVaultServices services, const std::string& tempFolder, QWidget* parent)
    : QDialog(parent), scanner_(services.scanner), model_(std::move(services), tempFolder) {
    setWindowTitle(qText(model_.caption()));
    list_ = new QComboBox(this);
    list_->setObjectName("sources");
    list_->setFont(boldArial16());
    list_->setToolTip("available scanners");
    for (const std::string& entry : model_.entries()) list_->addItem(qText(entry));
    // Entries that carry a device address are long; the dialog grows so none is cut.
    const int width = std::max(kWidth, list_->sizeHint().width() + 50);
    setFixedSize(width, kHeight);
    list_->setGeometry(24, 20, width - 50, 28);
    scan_ = namedButton("Scan", {249, 248, 250, 247}, "scan", "scan directly into vault", this);
    cancel_ = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);
    scan_->setGeometry(24, kHeight - 47, 70, 21);
    cancel_->setGeometry(width - 26 - 70, kHeight - 47, 70, 21);
    connect(list_, &QComboBox::activated, this, [this](int index) { model_.select(static_cast<size_t>(index)); });
    connect(scan_, &QAbstractButton::clicked, this, [this] { scan(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
    showEnabled();
}

void ScanToVaultDialog::showEnabled() {
    list_->setEnabled(model_.canScan() && !busy_);
    scan_->setEnabled(model_.canScan() && !busy_);
}

void ScanToVaultDialog::scan() {
    if (busy_ || !model_.startScan()) return;
    busy_ = true;
    showEnabled();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    ScanResult result;
    QEventLoop waiting;
    // The worker writes result and then queues quit on the loop. A call queued before exec starts
    // is still delivered once the loop runs, so the loop cannot miss it. The source index is taken
    // by value when the scan starts.
    std::thread worker([this, &result, &waiting, index = model_.current()] {
        result = scanner_.acquire(index);
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    QGuiApplication::restoreOverrideCursor();
    busy_ = false;
    showEnabled();
    // Cancel was pressed during the scan: close without saving, through the base reject.
    if (closeWhenDone_) {
        QDialog::reject();
        return;
    }
    // Only a Scanned result is written to the work file; the model gets both the result and
    // whether the save worked.
    const bool saved = result.status == ScanStatus::Scanned && savePage(result.page, model_.workFile());
    if (model_.scanEnded(result, saved) == ScanStep::Accept) {
        scanned_ = model_.workFile();
        accept();
    }
}

void ScanToVaultDialog::reject() {
    // The worker still uses the device: stop it, and close once it let go.
    if (busy_) {
        closeWhenDone_ = true;
        scanner_.cancel();
        return;
    }
    scanned_.reset();
    QDialog::reject();
}

}  // namespace arkelon
