/*
 * Presents ImportCommand as a dialog with a list of importable entries, the current source path
 * and a footer holding the buttons, a status line and a progress bar. The status line and bar are
 * wrapped in a QtProgress that the command reports to for as long as the dialog exists. Open asks
 * the command for a source, opens it and refills the list. Selection changes enable Import, which
 * passes the selected row numbers in ascending order to importRows and closes on success. Enter is
 * swallowed both on the dialog and on the list.
 */
#include "gui/import_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"
#include "gui/qt_progress.h"

namespace arkelon {

namespace {

// Used as the left and right margins of the button row, so the outer buttons sit one button-width
// in from the edges.
constexpr int kButtonSide = 27;
// The buttons' top edge lies this far above the bottom of the window.
constexpr int kButtonsAboveBottom = 70;

// Group box with a bold white title, used for both framed sections.
QGroupBox* whiteGroup(const char* title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setFont(boldArial16());
    setTextColour(group, Qt::white);
    return group;
}

}  // namespace

ImportDialog::ImportDialog(ImportCommand& command, QWidget* parent)
    : QDialog(parent),
      command_(command),
      open_(namedButton("Open", {217, 216, 218, 215}, "open", "specify vault, rar or zip archive to open", this)),
      import_(namedButton("Import", {241, 240, 242, 239}, "import", "import selected items", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("Import Vault or Zip or Rar Archive Items");
    auto* listGroup = whiteGroup("Select Vault or Zip or Rar Archive Items To Import", this);
    list_ = new QTreeWidget(listGroup);
    list_->setObjectName("entries");
    list_->setHeaderLabels({"File Name", "File Description", "Modified", "Revision"});
    list_->header()->setFont(boldArial16());
    // Initial column widths in pixels for the four columns.
    for (const auto& [column, width] : {std::pair{0, 150}, {1, 290}, {2, 175}, {3, 80}})
        list_->header()->resizeSection(column, width);
    styleRowList(list_);
    list_->setFont(boldArial16());
    list_->setToolTip("available items for importing into vault");
    // Lets eventFilter see the list's key presses before the list handles them.
    list_->installEventFilter(this);
    (new QVBoxLayout(listGroup))->addWidget(list_);

    auto* sourceGroup = whiteGroup("Current Vault or Zip or Rar Archive", this);
    source_ = new QLineEdit(sourceGroup);
    source_->setObjectName("source");
    source_->setReadOnly(true);
    source_->setMaxLength(500);
    source_->setFont(boldArial16());
    setTextColour(source_, Qt::white);
    // The read-only source path is shown as white text on a navy field.
    QPalette navyField = source_->palette();
    navyField.setColor(QPalette::Base, kNavy);
    source_->setPalette(navyField);
    (new QVBoxLayout(sourceGroup))->addWidget(source_);

    status_ = new QLineEdit(this);
    status_->setObjectName("status");
    status_->setReadOnly(true);
    status_->setAlignment(Qt::AlignCenter);
    status_->setFont(boldArial16());
    status_->setFixedHeight(24);
    setTextColour(status_, kNavy);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("progress");
    bar_->setTextVisible(false);
    bar_->setFixedHeight(12);
    bar_->hide();
    // The dialog owns the progress object; the command is given only a raw pointer to it, which
    // the destructor withdraws.
    progress_ = std::make_unique<QtProgress>(status_, bar_);
    command_.useProgress(progress_.get());

    // Import stays disabled until updateImport sees a selection.
    import_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kButtonSide, 0, kButtonSide, 0);
    buttons->addWidget(open_);
    buttons->addStretch();
    buttons->addWidget(import_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    // The foot of the window: the buttons on top, below them the status line and, while it
    // works, the bar.
    auto* foot = new QWidget(this);
    // The foot's height is fixed at kButtonsAboveBottom, so the buttons' top edge stays that far
    // above the window's bottom edge.
    foot->setFixedHeight(kButtonsAboveBottom);
    auto* footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(0, 0, 0, 4);
    footLayout->setSpacing(4);
    footLayout->addLayout(buttons);
    auto* statusRow = new QVBoxLayout;
    statusRow->setContentsMargins(9, 0, 9, 0);
    statusRow->setSpacing(2);
    statusRow->addWidget(status_);
    statusRow->addWidget(bar_);
    footLayout->addLayout(statusRow);
    footLayout->addStretch();

    auto* groups = new QVBoxLayout;
    groups->setContentsMargins(9, 9, 9, 8);
    // Stretch factor 1 gives all extra height to the list group, while the source group keeps its
    // natural height.
    groups->addWidget(listGroup, 1);
    groups->addWidget(sourceGroup);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(groups, 1);
    layout->addWidget(foot);
    resize(760, 520);
    connect(open_, &BitmapButton::clicked, this, [this] {
        const std::optional<std::string> chosen = command_.chooseSource();
        // An empty choice, such as a cancelled prompt, leaves the current list and source
        // unchanged.
        if (!chosen) return;
        // Where the file prompt was, before a long listing paints only its status line.
        repaint();
        // openSource fills the command's rows and source path, and showRows then reads both.
        command_.openSource(*chosen);
        showRows();
    });
    connect(import_, &BitmapButton::clicked, this, [this] { importClicked(); });
    connect(cancel_, &BitmapButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { updateImport(); });
}

// Clears the command's pointer before progress_ is destroyed along with the dialog.
ImportDialog::~ImportDialog() { command_.useProgress(nullptr); }

void ImportDialog::keyPressEvent(QKeyEvent* event) {
    // Swallowing Return and Enter here stops the default button from firing; other keys, Escape
    // included, go to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

bool ImportDialog::eventFilter(QObject* watched, QEvent* event) {
    // The list's own Enter would start its editor or activate the row: neither applies here.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key, so the list never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ImportDialog::updateImport() { import_->setEnabled(!list_->selectedItems().isEmpty()); }

void ImportDialog::showRows() {
    // clear() deletes the previous items before the new source's rows are added.
    list_->clear();
    source_->setText(qText(command_.sourcePath()));
    QList<QTreeWidgetItem*> items;
    // The items are built first and added in one call instead of one at a time.
    for (const ImportListRow& row : command_.rows())
        items.push_back(new QTreeWidgetItem(
            QStringList{qText(row.fileName), qText(row.description), qText(row.date), QString::number(row.revision)}));
    list_->addTopLevelItems(items);
    // The first row becomes current and the list takes focus, so the keyboard works at once; an
    // empty source leaves nothing selected and Import disabled.
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
        list_->scrollToItem(list_->topLevelItem(0));
        list_->setFocus();
    }
    updateImport();
}

void ImportDialog::importClicked() {
    std::vector<int> rows;
    // selectedRows() reports rows in the order they were picked; sorting makes the order
    // ascending, so picking row 3 and then row 0 sends {0, 3}.
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    // On failure the dialog stays open with its list and status as the command left them.
    if (command_.importRows(rows)) accept();
}

}  // namespace arkelon
