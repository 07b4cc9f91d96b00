/*
 * Builds the Edit Vault Item window around an ItemEditor that it owns. Five read-only group boxes
 * show the editor's view text, and two of them carry a View button. Below them sits a grid with
 * one button per kEditButtons entry. Each button's enabled state comes from the editor, and a
 * click hands its choice to ItemEditor::press. The window accepts only when press returns true, so
 * choice() then reports which button closed it. View buttons call an editor member on the shared
 * Prompts and leave the window open.
 */
#include "gui/edit_item_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// Buttons fill rows of five, so the button at index 7 lands in row 1, column 2.
constexpr int kButtonsPerRow = 5;
// Minimum width of each read-only field, in pixels.
constexpr int kFieldWidth = 640;

// The button's faces are drawn from label while its visible text is caption; the object name lets
// the button be found by name.
BitmapButton* labelledButton(const QString& label, const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new BitmapButton(labelledButtonFaces(label), parent);
    button->setText(caption);
    button->setObjectName(name);
    return button;
}

}  // namespace

// The editor is moved in and lives as long as the dialog; prompts is held by reference, so it must
// outlive the dialog because the View slots use it.
EditItemDialog::EditItemDialog(ItemEditor editor, Prompts& prompts, QWidget* parent)
    : QDialog(parent), editor_(std::move(editor)), prompts_(prompts) {
    const ItemEditView& view = editor_.view();
    setWindowTitle(qText(view.caption));
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    // Only the description and location fields get a View button (nonzero viewId); the others pass
    // 0 and nullptr.
    addField(layout, 1140, "Current Description", view.description, 300, 1218, editor_.descriptionViewVisible(),
             &ItemEditor::viewDescription);
    addField(layout, 1141, "Current Category", view.category, 300, 0, false, nullptr);
    addField(layout, 1142, "Current Label", view.label, 200, 0, false, nullptr);
    addField(layout, 1143, "Current Synchronize Location", view.location, 500, 1156, editor_.locationViewVisible(),
             &ItemEditor::viewLocation);
    addField(layout, 1225, "Vault Item", view.sizeSummary, 300, 0, false, nullptr);

    auto* buttons = new QGridLayout;
    int index = 0;
    for (const EditButton& entry : kEditButtons) {
        // The scan button keeps its stored caption; its picture names what it does.
        const QString label = entry.choice == EditChoice::VirusScan ? QString("Scan") : QString(entry.caption);
        // The object name is "button" followed by the entry id, so id 12 gives "button12".
        BitmapButton* button = labelledButton(label, entry.caption, "button" + QString::number(entry.id), this);
        button->setToolTip(entry.tooltip);
        button->setEnabled(editor_.enabled(entry.choice));
        // Copied out so the slot captures the choice by value.
        const EditChoice choice = entry.choice;
        connect(button, &QAbstractButton::clicked, this, [this, choice] {
            // When press returns false, the window stays open.
            if (editor_.press(choice)) accept();
        });
        buttons->addWidget(button, index / kButtonsPerRow, index % kButtonsPerRow);
        ++index;
    }
    layout->addLayout(buttons);
    fitFixedDialog(this);
}

// Adds one group box with a read-only field holding text, capped at limit characters; when viewId
// is nonzero, a View button beside it calls view on the editor and is visible only if viewVisible
// is true.
void EditItemDialog::addField(QVBoxLayout* layout, int id, const char* group, const std::string& text, int limit,
                              int viewId, bool viewVisible, void (ItemEditor::*view)(Prompts&) const) {
    auto* box = new QGroupBox(group, this);
    auto* row = new QHBoxLayout(box);
    auto* field = new QLineEdit(box);
    field->setObjectName("field" + QString::number(id));
    field->setReadOnly(true);
    field->setMaxLength(limit);
    field->setText(qText(text));
    // Puts the cursor back at the start so that long text shows its beginning rather than its end.
    field->setCursorPosition(0);
    field->setMinimumWidth(kFieldWidth);
    row->addWidget(field);
    // A viewId of 0 means no button, so a null view member is never called.
    if (viewId != 0) {
        BitmapButton* button = labelledButton("View", "View", "view" + QString::number(viewId), box);
        button->setVisible(viewVisible);
        connect(button, &QAbstractButton::clicked, this, [this, view] { (editor_.*view)(prompts_); });
        row->addWidget(button);
    }
    layout->addWidget(box);
}

}  // namespace arkelon
