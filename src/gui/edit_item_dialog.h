#pragma once
// The Edit Vault Item window; its rules live in ItemEditor.
#include <QDialog>

#include "app/item_editor.h"

class QVBoxLayout;

namespace arkelon {

class Prompts;

class EditItemDialog final : public QDialog {
    Q_OBJECT
public:
    EditItemDialog(ItemEditor editor, Prompts& prompts, QWidget* parent = nullptr);

    // None unless a button closed the window.
    EditChoice choice() const { return editor_.choice(); }

private:
    void addField(QVBoxLayout* layout, int id, const char* group, const std::string& text, int limit,
                  int viewId, bool viewVisible, void (ItemEditor::*view)(Prompts&) const);

    ItemEditor editor_;
    Prompts& prompts_;
};

}  // namespace arkelon
