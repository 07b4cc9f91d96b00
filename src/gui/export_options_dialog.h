#pragma once
// The Export Options window: the document type and, for the vault details, the optional
// fields. Shows an ExportOptions and forwards clicks to it.
#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace arkelon {

class BitmapButton;
class ExportOptions;

class ExportOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ExportOptionsDialog(ExportOptions& options, QWidget* parent = nullptr);

    // Escape and the close box count as Cancel.
    void reject() override;

private:
    void refresh();

    ExportOptions& options_;
    QRadioButton* html_;
    QRadioButton* xml_;
    QCheckBox* category_ = nullptr;
    QCheckBox* label_ = nullptr;
    BitmapButton* save_;
    BitmapButton* cancel_;
};

// Runs the dialog modally until the options are settled.
void runExportOptionsDialog(ExportOptions& options, QWidget* parent);

}  // namespace arkelon
