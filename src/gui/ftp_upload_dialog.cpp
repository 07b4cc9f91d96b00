/*
 * Shows an FTP upload form seeded from FtpUploadRules and runs the upload on a worker thread so
 * the window stays live. upload() asks rules_.start() to accept the typed fields, then starts the
 * thread, which calls uploadFile with callbacks. Stage changes and the final result are posted
 * back to the GUI thread as queued calls, where rules_ is updated and refresh() redraws the status
 * and enabled state. The atomic stop_ is the only state the two threads share directly: Escape,
 * the close box and the destructor set it, and the upload polls it through the cancelled callback.
 */
#include "gui/ftp_upload_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/upload_command.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// The object name lets a field be found by name, and maxLength caps how many characters can be
// typed.
QLineEdit* field(const char* name, const char* tip, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(tip);
    edit->setMaxLength(maxLength);
    edit->setFont(boldArial16());
    return edit;
}

QLabel* label(const char* text, QWidget* parent) {
    auto* made = new QLabel(text, parent);
    made->setFont(boldArial16());
    setTextColour(made, Qt::white);
    return made;
}

// Converts the field's QString to a std::string for the rules and upload code.
std::string text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

FtpUploadDialog::FtpUploadDialog(FtpUploadRules& rules, FtpClient& client, SecretStore& secrets,
                                 const ProgramFolders& folders, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      client_(client),
      secrets_(secrets),
      folders_(folders),
      server_(field("server", "enter remote server ftp address here", 300, this)),
      user_(field("user", "etner remote server user id here", 50, this)),
      password_(field("password", "enter remote server password here", 30, this)),
      folder_(field("folder", "specify ftp directory - if not using default directory", 300, this)),
      status_(new QLineEdit(this)),
      upload_(namedButton("Upload", {245, 244, 246, 243}, "upload", "ftp item", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle(qText(rules_.caption()));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGrey);
    // setAutoFillBackground is what makes the dialog actually paint the grey Window colour from
    // its palette.
    setPalette(palette);
    setAutoFillBackground(true);

    password_->setEchoMode(QLineEdit::Password);
    status_->setObjectName("status");
    status_->setReadOnly(true);
    status_->setAlignment(Qt::AlignCenter);
    status_->setFont(boldArial16());
    // The status line is display-only; with no focus, Tab never stops on it.
    status_->setFocusPolicy(Qt::NoFocus);
    status_->setStyleSheet("QLineEdit { color: white; background: transparent; border: none; }");

    // The fields start from the rules' stored values, so a later upload shows what was last
    // entered.
    const FtpFields& fields = rules_.fields();
    server_->setText(qText(fields.server));
    user_->setText(qText(fields.user));
    password_->setText(qText(fields.password));
    folder_->setText(qText(fields.folder));

    auto* grid = new QGridLayout(this);
    // Each pair becomes a grid row, with the caption in column 0 and the field in column 1; after
    // the four rows, the status line takes row 4 and the buttons take row 5, both spanning both
    // columns.
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Server:", server_}, {"User ID:", user_}, {"Password:", password_}, {"Put In Folder:", folder_}};
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        grid->addWidget(label(caption, this), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    grid->addWidget(status_, row++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(upload_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 320);

    connect(upload_, &BitmapButton::clicked, this, [this] { upload(); });
    connect(cancel_, &BitmapButton::clicked, this, [this] { reject(); });
    // refresh() runs before fitFixedDialog so the status text and enabled state are in place when
    // the size is fixed.
    refresh();
    fitFixedDialog(this);
}

FtpUploadDialog::~FtpUploadDialog() {
    // Setting stop_ first lets a running upload see the cancel request, and the join waits for it,
    // because the thread captures this.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void FtpUploadDialog::reject() {
    // While busy, the dialog stays open; stop_ is picked up by the worker's cancelled callback,
    // and the completion call later clears busy.
    if (rules_.busy()) {
        stop_ = true;
        return;
    }
    QDialog::reject();
}

void FtpUploadDialog::upload() {
    // start() decides whether an upload may begin; an empty result leaves everything as it was.
    const std::optional<FtpFields> fields =
        rules_.start({text(server_), text(user_), text(password_), text(folder_)});
    if (!fields) return;
    // An earlier worker that has already finished must be joined before the thread object is
    // reassigned, because assigning to a joinable std::thread terminates the program.
    if (worker_.joinable()) worker_.join();
    // A stop left over from an earlier Escape would otherwise cancel this upload at once.
    stop_ = false;
    // The wait cursor set here is restored only in the completion call posted by the worker.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    refresh();
    // The thread reports back through queued calls; the window waits for it before it goes.
    worker_ = std::thread([this, sent = *fields] {
        FtpCallbacks callbacks;
        // Runs on the worker thread and only reads the atomic flag.
        callbacks.cancelled = [this] { return stop_.load(); };
        // Stage reports are posted to the GUI thread, which is the only thread that touches rules_
        // and the widgets.
        callbacks.stage = [this](FtpStage stage) {
            QMetaObject::invokeMethod(this, [this, stage] {
                rules_.stage(stage);
                refresh();
            }, Qt::QueuedConnection);
        };
        // sent is the accepted copy of the fields, captured by value, so later edits to the form
        // do not affect this upload.
        const FtpUploadResult result = uploadFile(client_, secrets_, folders_, sent, rules_.localPath(), callbacks);
        QMetaObject::invokeMethod(this, [this, result] {
            QApplication::restoreOverrideCursor();
            rules_.finish(result);
            refresh();
        }, Qt::QueuedConnection);
    });
}

void FtpUploadDialog::refresh() {
    status_->setText(qText(rules_.status()));
    // repaint() draws the new status at once instead of waiting for the next paint event.
    status_->repaint();
    // While busy, the four fields and Upload are disabled, but Cancel stays enabled so it can
    // reach reject() and stop the upload.
    const bool idle = !rules_.busy();
    for (QWidget* w : {static_cast<QWidget*>(server_), static_cast<QWidget*>(user_),
                       static_cast<QWidget*>(password_), static_cast<QWidget*>(folder_),
                       static_cast<QWidget*>(upload_)})
        w->setEnabled(idle);
}

}  // namespace arkelon
