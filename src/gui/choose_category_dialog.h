#pragma once
// The Vault Categories window; its rules live in CategoryChooser.
#include <QDialog>

#include "app/categories.h"

class QTreeWidget;

namespace arkelon {

class BitmapButton;

class ChooseCategoryDialog final : public QDialog {
    Q_OBJECT
public:
    ChooseCategoryDialog(const std::vector<std::string>& categories, std::string_view preselect, CategoryEdits& edits,
                         Prompts& prompts, QWidget* parent = nullptr);

    // Valid once the dialog has closed.
    const CategoryChoice& choice() const { return choice_; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void addCategory();
    void removeCategory();

    CategoryChooser chooser_;
    CategoryChoice choice_;
    QTreeWidget* list_;
    BitmapButton* remove_;
    BitmapButton* save_;
};

}  // namespace arkelon
