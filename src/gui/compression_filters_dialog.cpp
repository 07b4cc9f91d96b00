/*
 * Builds the Compression Filters dialog over a CompressionFiltersEditor, which holds the own-types
 * text, the check box state and the hint. The combo lists the built-in filters with zip chosen.
 * The check box shows or hides the types line and refreshes the hint. Save copies the typed text
 * into the editor and closes only if the editor's save succeeds. editCompressionFilters runs the
 * dialog modally and reports whether it was accepted.
 */
#include "gui/compression_filters_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/pack/compression_filters.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

CompressionFiltersDialog::CompressionFiltersDialog(const ProgramFolders& folders, Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      editor_(folders),
      prompts_(prompts),
      builtIn_(new QComboBox(this)),
      ownTypes_(new QCheckBox("&Add your own file types", this)),
      types_(new QLineEdit(this)),
      hint_(new QLineEdit(this)),
      save_(namedButton("Save", {285, 284, 286, 283}, "save", "save settings", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("Compression Filters");
    auto* group = new QGroupBox("Built-in compression filters", this);
    for (QWidget* control : std::initializer_list<QWidget*>{group, builtIn_, ownTypes_, types_, hint_})
        control->setFont(boldArial16());

    for (std::string_view filter : kBuiltInFilters)
        builtIn_->addItem(QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())));
    // This picks the entry whose text is zip; if there is no such entry, the combo keeps its first
    // item.
    builtIn_->setCurrentText("zip");
    builtIn_->setToolTip("built-in do not compress filters");
    ownTypes_->setToolTip("specify your own do not compress file types");
    types_->setToolTip("do not compress file types as you specified");
    types_->setText(QString::fromStdString(editor_.text()));
    hint_->setReadOnly(true);
    // The box is set before the toggled connection exists, so loading doesn't call back into the
    // editor, and showOwnTypes is called by hand instead.
    ownTypes_->setChecked(editor_.ownTypesChecked());
    showOwnTypes();

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(builtIn_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ownTypes_);
    layout->addWidget(types_);
    layout->addWidget(hint_);
    layout->addLayout(buttons);

    connect(ownTypes_, &QCheckBox::toggled, this, [this](bool checked) {
        editor_.setOwnTypesChecked(checked);
        showOwnTypes();
    });
    connect(save_, &QAbstractButton::clicked, this, &CompressionFiltersDialog::onSave);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    fitFixedDialog(this);
}

void CompressionFiltersDialog::showOwnTypes() {
    types_->setVisible(editor_.ownTypesChecked());
    const std::string_view hint = editor_.hint();
    hint_->setText(QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())));
}

void CompressionFiltersDialog::onSave() {
    editor_.setText(types_->text().toStdString());
    // When save returns false the dialog stays open with the typed text still in place.
    if (editor_.save(prompts_)) accept();
}

// The dialog lives on the stack and the call blocks until it closes.
bool editCompressionFilters(const ProgramFolders& folders, Prompts& prompts, QWidget* parent) {
    CompressionFiltersDialog dialog(folders, prompts, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace arkelon
