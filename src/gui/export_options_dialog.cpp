/*
 * Shows an ExportOptions, forwards each click to it, and then calls refresh to mirror its state.
 * refresh enables Save from saveEnabled, and once saved() holds a value it closes the dialog with
 * Accepted for true and Rejected for false. The optional-fields group exists only when withFields
 * is true; otherwise category_ and label_ stay null. Cancel, Escape and the close box all go
 * through reject, which tells the options to cancel and closes the window only if that settles
 * saved(). runExportOptionsDialog cancels the options when the dialog ends unsettled.
 */
#include "gui/export_options_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/report_command.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// Makes a bold group box with an object name.
QGroupBox* groupBox(const char* title, const char* name, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setFont(boldArial16());
    return box;
}

// One helper for both radio buttons and check boxes; Control must be constructible from a text and
// a parent.
template <typename Control>
Control* control(const char* text, const char* name, const char* tip, QWidget* parent) {
    auto* made = new Control(text, parent);
    made->setObjectName(name);
    made->setToolTip(tip);
    made->setFont(boldArial16());
    return made;
}

}  // namespace

ExportOptionsDialog::ExportOptionsDialog(ExportOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      save_(namedButton("Save", {285, 284, 286, 283}, "save", "create report", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("Export Options");
    auto* layout = new QVBoxLayout(this);
    // Same box in both cases; only its title and object name differ.
    QGroupBox* type = options_.withFields() ? groupBox("Document Type", "documentType", this)
                                            : groupBox("Report Type", "reportType", this);
    auto* typeLayout = new QVBoxLayout(type);
    html_ = control<QRadioButton>("&HTML Formatted Document", "html", "create report in HTML format", type);
    xml_ = control<QRadioButton>("&XML Formatted Document", "xml", "create report in XML format", type);
    typeLayout->addWidget(html_);
    typeLayout->addWidget(xml_);
    layout->addWidget(type);
    if (options_.withFields()) {
        QGroupBox* fields = groupBox("Optional Fields", "optionalFields", this);
        auto* fieldLayout = new QVBoxLayout(fields);
        category_ = control<QCheckBox>("&Category", "category", "show category for all items", fields);
        label_ = control<QCheckBox>("&Label", "label", "show label for all items", fields);
        fieldLayout->addWidget(category_);
        fieldLayout->addWidget(label_);
        layout->addWidget(fields);
        // The options flip their own flag on each toggle and do not take the checked state.
        connect(category_, &QCheckBox::toggled, this, [this] { options_.toggleCategory(); });
        connect(label_, &QCheckBox::toggled, this, [this] { options_.toggleLabel(); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(html_, &QRadioButton::clicked, this, [this] {
        options_.chooseFormat(ReportFormat::Html);
        refresh();
    });
    connect(xml_, &QRadioButton::clicked, this, [this] {
        options_.chooseFormat(ReportFormat::Xml);
        refresh();
    });
    // Save never closes the window directly: options_.save decides, and refresh closes only once
    // saved() reports a result.
    connect(save_, &BitmapButton::clicked, this, [this] {
        options_.save();
        refresh();
    });
    // Cancel takes the same path as Escape and the close box.
    connect(cancel_, &BitmapButton::clicked, this, [this] { reject(); });
    refresh();
    fitFixedDialog(this);
}

// QDialog::reject is not called, so the window stays open until refresh finds saved() settled.
void ExportOptionsDialog::reject() {
    options_.cancel();
    refresh();
}

void ExportOptionsDialog::refresh() {
    save_->setEnabled(options_.saveEnabled());
    // An empty saved() keeps the window open; true accepts and false rejects.
    if (const auto saved = options_.saved()) QDialog::done(*saved ? QDialog::Accepted : QDialog::Rejected);
}

void runExportOptionsDialog(ExportOptions& options, QWidget* parent) {
    ExportOptionsDialog dialog(options, parent);
    dialog.exec();
    // Options left unsettled when the dialog ends are cancelled here.
    if (!options.saved()) options.cancel();
}

}  // namespace arkelon
