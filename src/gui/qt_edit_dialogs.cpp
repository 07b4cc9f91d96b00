/*
 * Runs the edit command's two dialogs modally and returns whatever choice each dialog holds when
 * it closes, however it was closed. For a single item, the pointer is first moved 50 pixels right
 * and 10 pixels down.
 */
#include "gui/qt_edit_dialogs.h"

#include <QCursor>

#include "gui/edit_item_dialog.h"
#include "gui/edit_items_dialog.h"

namespace arkelon {

QtEditDialogs::QtEditDialogs(Prompts& prompts, std::function<void(std::string_view)> tip, QWidget* parent)
    : prompts_(prompts), tip_(std::move(tip)), parent_(parent) {}

EditChoice QtEditDialogs::editItem(const ItemEditView& view, const std::vector<EditChoice>& available) {
    QCursor::setPos(QCursor::pos() + QPoint(50, 10));
    EditItemDialog dialog(ItemEditor(view, available, tip_), prompts_, parent_);
    dialog.exec();
    return dialog.choice();
}

std::optional<MultipleEditChoice> QtEditDialogs::editItems() {
    EditItemsDialog dialog(parent_);
    dialog.exec();
    return dialog.choice();
}

}  // namespace arkelon
