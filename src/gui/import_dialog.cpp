#include "gui/import_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace arkelon {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ImportDialog::ImportDialog(ImportCommand& command, QWidget* parent) : QDialog(parent), command_(command) {
    setWindowTitle("Import Vault or Zip or Rar Archive Items");
    auto* listGroup = new QGroupBox("Select Vault or Zip or Rar Archive Items To Import", this);
    list_ = new QTreeWidget(listGroup);
    list_->setHeaderLabels({"File Name", "File Description", "Modified", "Revision"});
    for (const auto& [column, width] : {std::pair{0, 150}, {1, 290}, {2, 175}, {3, 80}})
        list_->header()->resizeSection(column, width);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setToolTip("available items for importing into vault");
    (new QVBoxLayout(listGroup))->addWidget(list_);
    auto* sourceGroup = new QGroupBox("Current Vault or Zip or Rar Archive", this);
    source_ = new QLineEdit(sourceGroup);
    source_->setReadOnly(true);
    source_->setMaxLength(500);
    (new QVBoxLayout(sourceGroup))->addWidget(source_);
    open_ = new QPushButton("Open", this);
    open_->setToolTip("specify vault, rar or zip archive to open");
    import_ = new QPushButton("Import", this);
    import_->setToolTip("import selected items");
    import_->setEnabled(false);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setToolTip("cancel");
    for (QPushButton* button : {open_, import_, cancel_}) {
        button->setFixedSize(70, 21);
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addStretch();
    buttons->addWidget(import_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listGroup, 1);
    layout->addWidget(sourceGroup);
    layout->addLayout(buttons);
    resize(760, 480);
    connect(open_, &QPushButton::clicked, this, [this] {
        command_.open();
        showRows();
    });
    connect(import_, &QPushButton::clicked, this, [this] { importClicked(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { import_->setEnabled(!list_->selectedItems().isEmpty()); });
}

void ImportDialog::showRows() {
    list_->clear();
    source_->setText(qt(command_.sourcePath()));
    for (const ImportListRow& row : command_.rows())
        list_->addTopLevelItem(new QTreeWidgetItem(
            QStringList{qt(row.fileName), qt(row.description), qt(row.date), QString::number(row.revision)}));
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    import_->setEnabled(!list_->selectedItems().isEmpty());
}

void ImportDialog::importClicked() {
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (command_.importRows(rows)) accept();
}

}  // namespace arkelon
