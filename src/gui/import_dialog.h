/*
 * Declares the Import dialog, which shows ImportCommand's rows and passes the user's choices back
 * to it. The accessors expose the child widgets, and the dialog keeps a QtProgress alive that the
 * command reports through.
 */
#pragma once
// The Import dialog (F11): a humble view of ImportCommand, with its own status line and bar.
#include <QDialog>
#include <memory>

#include "app/import_command.h"

class QLineEdit;
class QProgressBar;
class QTreeWidget;

namespace arkelon {

class BitmapButton;
class QtProgress;

class ImportDialog final : public QDialog {
public:
    ImportDialog(ImportCommand& command, QWidget* parent = nullptr);
    ~ImportDialog() override;

    // Give direct access to the child widgets, so a caller can inspect or drive them without the
    // dialog's slots.
    QTreeWidget* list() const { return list_; }
    BitmapButton* openButton() const { return open_; }
    BitmapButton* importButton() const { return import_; }
    BitmapButton* cancelButton() const { return cancel_; }
    QLineEdit* statusLine() const { return status_; }
    QProgressBar* progressBar() const { return bar_; }

protected:
    // Enter imports nothing and closes nothing.
    void keyPressEvent(QKeyEvent* event) override;
    // Watches the entry list's key presses, so that Enter is dropped there as well.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void importClicked();
    void updateImport();

    ImportCommand& command_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* source_ = nullptr;
    QLineEdit* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    BitmapButton* open_ = nullptr;
    BitmapButton* import_ = nullptr;
    BitmapButton* cancel_ = nullptr;
    // Owned here; the command is given only a pointer to it through useProgress.
    std::unique_ptr<QtProgress> progress_;
};

}  // namespace arkelon
