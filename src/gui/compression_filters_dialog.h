#pragma once
// The Compression Filters dialog (F4): a view over CompressionFiltersEditor.
#include <QDialog>

#include "app/compression_filters_editor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace arkelon {

class BitmapButton;

class CompressionFiltersDialog final : public QDialog {
    Q_OBJECT
public:
    CompressionFiltersDialog(const ProgramFolders& folders, Prompts& prompts, QWidget* parent = nullptr);

    QComboBox* builtInList() const { return builtIn_; }
    QCheckBox* ownTypesBox() const { return ownTypes_; }
    QLineEdit* typesEdit() const { return types_; }
    QLineEdit* hintEdit() const { return hint_; }
    BitmapButton* saveButton() const { return save_; }
    BitmapButton* cancelButton() const { return cancel_; }

private:
    void showOwnTypes();
    void onSave();

    CompressionFiltersEditor editor_;
    Prompts& prompts_;
    QComboBox* builtIn_;
    QCheckBox* ownTypes_;
    QLineEdit* types_;
    QLineEdit* hint_;
    BitmapButton* save_;
    BitmapButton* cancel_;
};

// Shows the dialog; true when the user saved, so the caller reloads its filter list.
bool editCompressionFilters(const ProgramFolders& folders, Prompts& prompts, QWidget* parent);

}  // namespace arkelon
