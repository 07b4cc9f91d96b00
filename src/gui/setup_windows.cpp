/*
 * Builds the setup windows used by the setup programs: a profile picker, the install options
 * window, a completion note, the uninstall confirmation and the cleanup message. Small helpers
 * give them a common look: a white filled background with the program icon, artwork buttons,
 * frameless read-only bold text lines, checked boxes and a 0 to 100 progress bar. Install and
 * uninstall both drive runSequence, which moves the bar one step per pause and writes status lines
 * from a table.
 */
#include "gui/setup_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <utility>

#include "app/installer_rules.h"
#include "app/uninstall_rules.h"
#include "core/ports/prompts.h"
#include "gui/artwork.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

void whiteBackground(QDialog* dialog, const char* caption) {
    dialog->setWindowTitle(caption);
    QPalette background = dialog->palette();
    background.setColor(QPalette::Window, Qt::white);
    dialog->setPalette(background);
    // Without auto-fill the palette's white Window colour would not be painted behind the widgets.
    dialog->setAutoFillBackground(true);
    dialog->setWindowIcon(QIcon(artwork(kProgramIcon)));
}

// The artwork set chooses which button faces the ids refer to: Installer, Uninstaller or Cleanup
// among this file's callers.
BitmapButton* setupButton(const char* caption, const std::array<int, 4>& ids, const char* name, const char* tip,
                          ArtworkSet set, QWidget* parent) {
    auto* button = new BitmapButton(ids, parent, set);
    button->setText(caption);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

QLineEdit* readOnlyEdit(const char* name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // setText cuts text longer than maxLength, so the cap bounds what each line can show.
    edit->setMaxLength(maxLength);
    edit->setFont(boldArial16());
    edit->setFrame(false);
    return edit;
}

QCheckBox* checkBox(const char* text, const char* name, bool enabled, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    // Every box starts checked, whether or not it is enabled.
    box->setChecked(true);
    box->setEnabled(enabled);
    box->setFont(boldArial16());
    return box;
}

QProgressBar* progressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName("progress");
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

constexpr std::chrono::milliseconds kStep{100};

// Ten seconds of steps: position i + 1 after each pause, a status where the table says so.
void runSequence(const Pause& pause, QProgressBar* progress, QLineEdit* status,
                 const std::function<std::string(int)>& statusAt, const std::function<void(int)>& atStep = {}) {
    // With kStep at 100 ms the hundred iterations give the ten seconds; step 99 is the last and
    // fills the bar.
    for (int step = 0; step + 1 <= 100; ++step) {
        pause(kStep);
        progress->setValue(step + 1);
        // An empty string from the table means no status change at this step; repaint shows new
        // text at once instead of waiting for the event loop.
        if (const std::string text = statusAt(step); !text.empty()) {
            status->setText(qText(text));
            status->repaint();
        }
        // The step callback runs after the bar and status for that step are shown.
        if (atStep) atStep(step);
        // User input stays queued during the sequence, so the buttons cannot start a second run
        // midway, while paint events still go through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace

ProfileDialog::ProfileDialog(QWidget* parent) : QDialog(parent), profiles_(new QComboBox(this)) {
    whiteBackground(this, kInstallerTitle);
    profiles_->setObjectName("profiles");
    profiles_->addItem("    Home - Install on my Home Computer");
    profiles_->setFont(boldArial16());
    auto* group = new QGroupBox("Select Profile", this);
    group->setFont(boldArial16());
    auto* row = new QHBoxLayout(group);
    auto* picture = new QLabel(group);
    picture->setPixmap(artwork(155, ArtworkSet::Installer));
    row->addWidget(picture);
    row->addWidget(profiles_, 1);
    auto* save = setupButton("Save", {152, 151, 150, 153}, "save", "Continue", ArtworkSet::Installer, this);
    auto* exit = setupButton("Exit", {134, 133, 132, 135}, "exit", "Cancel", ArtworkSet::Installer, this);
    auto* buttons = new QHBoxLayout;
    // 24 pixels in from the corners, the layout's own 11 included.
    buttons->setContentsMargins(13, 0, 13, 13);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(save, &BitmapButton::clicked, this, &QDialog::accept);
    connect(exit, &BitmapButton::clicked, this, &QDialog::reject);
    fitFixedDialog(this, {420, 170});
}

// Returns 1 only when the second entry is current and 0 for any other index, including -1 when
// nothing is selected.
int ProfileDialog::profile() const { return profiles_->currentIndex() == 1 ? 1 : 0; }

InstallOptionsDialog::InstallOptionsDialog(InstallerRules& rules, Prompts& prompts, Pause pause, QWidget* parent)
    : QDialog(parent),
      rules_(rules),
      prompts_(prompts),
      pause_(std::move(pause)),
      location_(readOnlyEdit("location", 250, this)),
      status_(readOnlyEdit("status", 100, this)),
      progress_(progressBar(this)) {
    whiteBackground(this, "Installation Options - Arkelon Installer");
    auto* platform = readOnlyEdit("platform", 100, this);
    platform->setText(qText(rules_.platformText()));
    location_->setText(qText(rules_.locationLine()));
    location_->setMinimumWidth(520);
    status_->setText("Status: Ready...");
    auto* desktop = checkBox("  Create Desktop icons and shortcuts", "desktop", true, this);
    auto* launch = checkBox("  Launch Arkelon", "launch", true, this);
    auto* install = setupButton("Install", {138, 137, 136, 139}, "install", "Start Installation",
                                ArtworkSet::Installer, this);
    auto* change = setupButton("Change", {142, 141, 140, 143}, "change", "Set Install Location",
                               ArtworkSet::Installer, this);

    auto* layout = new QGridLayout(this);
    // These two boxes are checked but disabled, so they show the options without a way to change
    // them.
    layout->addWidget(checkBox("  Create Uninstall icons and shortcuts", "uninstallIcons", false, this), 0, 0, 1, 2);
    layout->addWidget(checkBox("  Create Program Group icons and shortcuts", "groupIcons", false, this), 1, 0, 1, 2);
    layout->addWidget(desktop, 2, 0, 1, 2);
    layout->addWidget(launch, 3, 0, 1, 2);
    layout->addWidget(location_, 4, 0);
    layout->addWidget(change, 4, 1);
    layout->addWidget(platform, 5, 0, 1, 2);
    layout->addWidget(status_, 6, 0, 1, 2);
    layout->addWidget(progress_, 7, 0, 1, 2);
    layout->addWidget(install, 8, 0, 1, 2, Qt::AlignRight);

    // Each click flips the matching rule instead of reading the box's state, so box and rule agree
    // only as long as they agreed at the start.
    connect(desktop, &QCheckBox::clicked, this, [this] { rules_.toggleDesktop(); });
    connect(launch, &QCheckBox::clicked, this, [this] { rules_.toggleLaunch(); });
    connect(change, &BitmapButton::clicked, this, [this] { this->change(); });
    connect(install, &BitmapButton::clicked, this, [this] { this->install(); });
    fitFixedDialog(this);
}

void InstallOptionsDialog::change() {
    // The request gives the title and the current install folder as the starting place; the
    // location line changes only when a folder was picked and the rules accept it.
    const auto chosen = prompts_.chooseFolder({"Select Installation Folder...", rules_.installFolder(), {}, {}});
    if (chosen && rules_.choose(*chosen, prompts_)) location_->setText(qText(rules_.locationLine()));
}

void InstallOptionsDialog::install() {
    // readyToInstall can refuse through the prompts, and then the dialog stays open unchanged.
    if (!rules_.readyToInstall(prompts_)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    runSequence(pause_, progress_, status_, installStatus);
    QApplication::restoreOverrideCursor();
    // Accepting only ends the dialog; runInstaller does the installation after exec returns
    // Accepted.
    accept();
}

CompletionDialog::CompletionDialog(QWidget* parent) : QDialog(parent) {
    whiteBackground(this, kInstallerTitle);
    auto* text = readOnlyEdit("text", 100, this);
    text->setText("Arkelon 2.1 was installed successfully.");
    // The line is widened to its text plus 16 pixels so the frameless edit shows the whole
    // sentence.
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(text->text()) + 16);
    auto* icon = new QLabel(this);
    icon->setPixmap(artwork(kProgramIcon));
    // This button's faces come from labelledButtonFaces rather than numbered artwork ids.
    auto* exit = new BitmapButton(labelledButtonFaces("Exit"), this);
    exit->setText("Exit");
    exit->setObjectName("exit");
    exit->setToolTip("Close");
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(text, 0, 1);
    layout->addWidget(exit, 1, 1, Qt::AlignRight);
    connect(exit, &BitmapButton::clicked, this, &QDialog::accept);
    fitFixedDialog(this);
}

UninstallerDialog::UninstallerDialog(std::function<bool()> claim, std::function<void(int)> atStep,
                                     std::function<void()> finish, Pause pause, QWidget* parent)
    : QDialog(parent),
      claim_(std::move(claim)),
      atStep_(std::move(atStep)),
      finish_(std::move(finish)),
      pause_(std::move(pause)),
      question_(readOnlyEdit("question", 100, this)),
      status_(readOnlyEdit("status", 100, this)),
      progress_(progressBar(this)) {
    whiteBackground(this, kUninstallerTitle);
    question_->setText("Do you want to uninstall Arkelon?");
    status_->setText("Status: Ready...");
    // Sized for the longer text that uninstall puts in later, plus 40 pixels, so the swap does not
    // cut it.
    question_->setMinimumWidth(question_->fontMetrics().horizontalAdvance("Uninstalling... Please Wait...") + 40);
    auto* yes = setupButton("Save", {137, 136, 131, 135}, "yes", "Yes", ArtworkSet::Uninstaller, this);
    auto* no = setupButton("Exit", {133, 132, 134, 138}, "no", "No", ArtworkSet::Uninstaller, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yes);
    buttons->addStretch();
    buttons->addWidget(no);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    connect(yes, &BitmapButton::clicked, this, [this] { uninstall(); });
    connect(no, &BitmapButton::clicked, this, &QDialog::reject);
    fitFixedDialog(this, {400, 0});
}

void UninstallerDialog::uninstall() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // When the claim fails, the cursor is restored and the dialog stays open for another try or
    // for No.
    if (!claim_()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    question_->setText("Uninstalling... Please Wait...");
    // The caller's step callback runs inside the sequence; finish_ runs once after the last step,
    // before the dialog closes.
    runSequence(pause_, progress_, status_, uninstallStatus, atStep_);
    QApplication::restoreOverrideCursor();
    finish_();
    accept();
}

CleanupDialog::CleanupDialog(const std::string& text, QWidget* parent) : QDialog(parent) {
    whiteBackground(this, kUninstallerTitle);
    auto* shown = new QLabel(qText(text), this);
    shown->setObjectName("text");
    shown->setFont(boldArial16());
    // Mouse selection lets the shown text be copied out.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* exit = setupButton("Exit", {144, 143, 145, 142}, "exit", "Close", ArtworkSet::Cleanup, this);
    auto* layout = new QGridLayout(this);
    // Exit sits in the top-right cell, and the text spans both columns below it.
    layout->addWidget(exit, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(shown, 1, 0, 1, 2);
    connect(exit, &BitmapButton::clicked, this, &QDialog::accept);
    fitFixedDialog(this, {400, 0});
}

}  // namespace arkelon
