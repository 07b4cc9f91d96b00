#pragma once
// The edit command's windows as real dialogs.
#include <functional>
#include <string_view>

#include "app/item_editor.h"

class QWidget;

namespace arkelon {

class Prompts;

class QtEditDialogs final : public EditDialogs {
public:
    // `tip` speaks the buttons' voice tips.
    QtEditDialogs(Prompts& prompts, std::function<void(std::string_view)> tip, QWidget* parent = nullptr);

    // Opens a little below and right of the pointer, clear of the row that was clicked.
    EditChoice editItem(const ItemEditView& view, const std::vector<EditChoice>& available) override;
    std::optional<MultipleEditChoice> editItems() override;

private:
    Prompts& prompts_;
    std::function<void(std::string_view)> tip_;
    QWidget* parent_;
};

}  // namespace arkelon
