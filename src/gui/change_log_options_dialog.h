#pragma once
// The Change Log Options window: shows a ChangeLogOptions and forwards clicks to it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;

namespace arkelon {

class BitmapButton;
class ChangeLogOptions;

class ChangeLogOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ChangeLogOptionsDialog(ChangeLogOptions& options, QWidget* parent = nullptr);

    // Escape and the close box count as Cancel.
    void reject() override;

private:
    void run(void (ChangeLogOptions::*click)());
    void refresh();

    ChangeLogOptions& options_;
    QCheckBox* enable_;
    QLabel* sizeLabel_;
    QComboBox* sizeList_;
    BitmapButton* erase_;
    BitmapButton* view_;
    BitmapButton* save_;
    BitmapButton* cancel_;
};

}  // namespace arkelon
