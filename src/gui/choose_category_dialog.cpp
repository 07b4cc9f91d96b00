/*
 * Builds the Vault Categories dialog over a CategoryChooser, which holds the rows, the current row
 * and the add, remove, save and cancel rules. Tree selections reach the chooser by row index, and
 * buttons and the Delete key call into it. After each change, showRows rebuilds the whole list
 * from the chooser. accept and reject both store the chooser's result in choice_ before closing,
 * so choice() is filled however the dialog ends.
 */
#include "gui/choose_category_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

constexpr int kListWidth = 520;

}  // namespace

ChooseCategoryDialog::ChooseCategoryDialog(const std::vector<std::string>& categories, std::string_view preselect,
                                           CategoryEdits& edits, Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      chooser_(categories, preselect, edits, prompts),
      list_(new QTreeWidget(this)),
      remove_(namedButton("Remove", {167, 168, 169, 170}, "remove", "remove existing category", this)),
      save_(namedButton("Save", {285, 284, 286, 283}, "save", "save changes", this)) {
    setWindowTitle("Vault Categories");
    setWindowModality(Qt::ApplicationModal);

    list_->setObjectName("categories");
    list_->setToolTip("available categories");
    list_->setHeaderLabels({"Available Categories"});
    list_->setColumnWidth(0, kListWidth);
    // Room for the column, the frame and a vertical scroll bar, so the column needs no horizontal one.
    list_->setMinimumWidth(kListWidth + 2 * list_->frameWidth() +
                           list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(boldArial16());
    list_->setStyleSheet("QTreeWidget { color: yellow; background-color: navy; }");
    // The filter lets Delete pressed in the list remove the current category.
    list_->installEventFilter(this);

    auto* add = namedButton("Add", {158, 159, 161, 160}, "add", "add new category", this);
    auto* cancel = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);
    auto* buttons = new QHBoxLayout;
    for (BitmapButton* button : {add, remove_, save_, cancel}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    // A null item is ignored, so the chooser's current row is never cleared from here.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) chooser_.select(static_cast<size_t>(list_->indexOfTopLevelItem(item)));
    });
    // A double-click selects that row and saves in one step.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        chooser_.select(static_cast<size_t>(list_->indexOfTopLevelItem(item)));
        accept();
    });
    connect(add, &QAbstractButton::clicked, this, &ChooseCategoryDialog::addCategory);
    connect(remove_, &QAbstractButton::clicked, this, &ChooseCategoryDialog::removeCategory);
    connect(save_, &QAbstractButton::clicked, this, &ChooseCategoryDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &ChooseCategoryDialog::reject);

    showRows();
    fitFixedDialog(this);
}

void ChooseCategoryDialog::showRows() {
    // Signals are blocked during the rebuild so clearing and re-adding rows sends no selections
    // back to the chooser.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& row : chooser_.rows())
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(row)}));
    // When there is a current row it is selected, scrolled into view and focused; without one,
    // Remove and Save are disabled just below.
    if (const auto current = chooser_.current()) {
        QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(*current));
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
        list_->setFocus();
    }
    remove_->setEnabled(chooser_.hasCurrent());
    save_->setEnabled(chooser_.hasCurrent());
}

void ChooseCategoryDialog::addCategory() {
    chooser_.add();
    showRows();
}

void ChooseCategoryDialog::removeCategory() {
    chooser_.remove();
    showRows();
}

// choice_ is set before the base accept ends exec, so a caller reading choice() afterwards sees
// it.
void ChooseCategoryDialog::accept() {
    choice_ = chooser_.save();
    QDialog::accept();
}

void ChooseCategoryDialog::reject() {
    choice_ = chooser_.cancel();
    QDialog::reject();
}

bool ChooseCategoryDialog::eventFilter(QObject* watched, QEvent* event) {
    // Delete is consumed only when it comes to the list; other keys and objects go on to the
    // default filtering.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeCategory();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace arkelon
