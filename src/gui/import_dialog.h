#pragma once
// The Import dialog (F11): a humble view of ImportCommand.
#include <QDialog>

#include "app/import_command.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace arkelon {

class ImportDialog final : public QDialog {
public:
    ImportDialog(ImportCommand& command, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* importButton() const { return import_; }

private:
    void showRows();
    void importClicked();

    ImportCommand& command_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* source_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace arkelon
