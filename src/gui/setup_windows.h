#pragma once
// The windows of the three setup programs: the installer's profile, options and completion
// dialogs, the uninstaller's dialog and the cleanup program's closing dialog. Their rules live
// in app/installer_rules and app/uninstall_rules.
#include <QDialog>
#include <functional>
#include <string>

#include "core/ports/pause.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace arkelon {

class BitmapButton;
class InstallerRules;
class Prompts;

class ProfileDialog : public QDialog {
public:
    explicit ProfileDialog(QWidget* parent = nullptr);
    // 0 (Home) unless the second entry is chosen.
    int profile() const;

private:
    QComboBox* profiles_;
};

class InstallOptionsDialog : public QDialog {
public:
    InstallOptionsDialog(InstallerRules& rules, Prompts& prompts, Pause pause, QWidget* parent = nullptr);

private:
    void change();
    void install();

    InstallerRules& rules_;
    Prompts& prompts_;
    Pause pause_;
    QLineEdit* location_;
    QLineEdit* status_;
    QProgressBar* progress_;
};

class CompletionDialog : public QDialog {
public:
    explicit CompletionDialog(QWidget* parent = nullptr);
};

// The uninstaller: `remove` runs on Yes once the lock is held; it is handed each step of the
// sequence and runs the task removal and the hand-over itself.
class UninstallerDialog : public QDialog {
public:
    UninstallerDialog(std::function<bool()> claim, std::function<void(int)> atStep, std::function<void()> finish,
                      Pause pause, QWidget* parent = nullptr);

private:
    void uninstall();

    std::function<bool()> claim_;
    std::function<void(int)> atStep_;
    std::function<void()> finish_;
    Pause pause_;
    QLineEdit* question_;
    QLineEdit* status_;
    QProgressBar* progress_;
};

class CleanupDialog : public QDialog {
public:
    explicit CleanupDialog(const std::string& text, QWidget* parent = nullptr);
};

}  // namespace arkelon
