#pragma once
// Find Vault Item: the text field, Instant Results, the results and Extract; FindItemRules
// holds what they do.
#include <QDialog>
#include <optional>
#include <string>

#include "app/find_item.h"

class QCheckBox;
class QLineEdit;
class QTreeView;

namespace arkelon {

class BitmapButton;
class FoundItemsModel;

class FindItemDialog final : public QDialog {
public:
    FindItemDialog(FindItemRules& rules, QWidget* parent = nullptr);

    QLineEdit* textField() const { return text_; }
    QCheckBox* instantBox() const { return instant_; }
    QTreeView* resultView() const { return view_; }
    BitmapButton* extractButton() const { return extract_; }
    const std::optional<std::string>& chosen() const { return chosen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited(const QString& text);
    void showSelection();
    void close(std::optional<std::string> key);

    FindItemRules& rules_;
    QLineEdit* text_ = nullptr;
    QCheckBox* instant_ = nullptr;
    QTreeView* view_ = nullptr;
    FoundItemsModel* model_ = nullptr;
    BitmapButton* extract_ = nullptr;
    std::optional<std::string> chosen_;
    bool showing_ = false;
};

// Runs the dialog modally: the chosen row key, or nothing.
std::optional<std::string> runFindItemDialog(FindItemRules& rules, QWidget* parent);

}  // namespace arkelon
