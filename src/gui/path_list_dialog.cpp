/*
 * A Qt front end for a PathList, which holds all of the list's state and rules. Each user action,
 * whether a button, a double-click, an arrow key or Delete, calls into list_, and showList then
 * rebuilds the whole tree from list_'s rows, selection and current row. selectionChanged passes
 * the selection the user makes back to list_. The showing_ flag keeps the rebuild's own selection
 * signals from writing a half-built selection back. showPathList returns the list's result only
 * when the dialog is accepted, either by a successful Save or by a double-click the rules accept.
 */
#include "gui/path_list_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

// list_ is held by reference, so the PathList must outlive the dialog; showPathList keeps both on
// the same stack frame.
PathListDialog::PathListDialog(PathList& list, QWidget* parent) : QDialog(parent), list_(list) {
    const PathListSettings& settings = list_.settings();
    setWindowTitle(qText(settings.title));
    // Application-modal, so no other window of the program takes input while the list is open.
    setWindowModality(Qt::ApplicationModal);

    view_ = new QTreeWidget(this);
    view_->setColumnCount(1);
    view_->setHeaderLabels({qText(settings.heading)});
    // The single column gets a fixed 610-pixel width inside a view at least 620 pixels wide, with
    // stretching turned off.
    view_->header()->setStretchLastSection(false);
    view_->setColumnWidth(0, 610);
    view_->setMinimumSize(620, 300);
    styleRowList(view_);
    // The filter lets arrow keys and Delete reach the rules before the tree's own key handling.
    view_->installEventFilter(this);

    save_ = namedButton("Save", {285, 284, 286, 283}, "save", "save", this);
    // Add and Remove use the same artwork numbers as the main window's Add and Remove buttons.
    add_ = namedButton("Add", {158, 159, 161, 160}, "add", "add a folder", this);
    remove_ = namedButton("Remove", {167, 168, 169, 170}, "remove", "remove the selected rows", this);
    cancel_ = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);

    connect(save_, &QAbstractButton::clicked, this, &PathListDialog::onSave);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(add_, &QAbstractButton::clicked, this, [this] {
        // The list is redrawn only when add() reports a change.
        if (list_.add()) showList();
    });
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        list_.remove();
        showList();
    });
    connect(view_, &QTreeWidget::itemSelectionChanged, this, &PathListDialog::selectionChanged);
    connect(view_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        // A double-click accepts the dialog when the rules say so; otherwise the redraw shows
        // whatever the rules changed.
        if (list_.doubleClick(view_->indexOfTopLevelItem(item))) accept();
        else showList();
    });
    showList();
    fitFixedDialog(this);
}

void PathListDialog::showList() {
    showing_ = true;
    // Clearing and reselecting emit itemSelectionChanged. With showing_ set, those emissions are
    // ignored.
    view_->clear();
    for (const std::string& row : list_.rows()) view_->addTopLevelItem(new QTreeWidgetItem({qText(row)}));
    for (const int row : list_.selection()) view_->topLevelItem(row)->setSelected(true);
    if (list_.current() >= 0) {
        QTreeWidgetItem* current = view_->topLevelItem(list_.current());
        // NoUpdate moves the current item without touching the selection set just above.
        view_->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        view_->scrollToItem(current);
    }
    add_->setEnabled(list_.addEnabled());
    remove_->setEnabled(list_.removeEnabled());
    showing_ = false;
}

void PathListDialog::selectionChanged() {
    // Selection signals raised by showList's own rebuild are ignored here.
    if (showing_) return;
    std::vector<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) rows.push_back(index.row());
    const QModelIndex current = view_->currentIndex();
    // With no current item, -1 is passed.
    list_.setSelection(std::move(rows), current.isValid() ? current.row() : -1);
    // Only Remove depends on the selection, so Add's state is left alone here.
    remove_->setEnabled(list_.removeEnabled());
}

void PathListDialog::onSave() {
    // A failed save keeps the dialog open.
    if (list_.save()) accept();
}

bool PathListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            // The arrow keys are consumed, so the tree's own navigation does not move the
            // selection a second time.
            case Qt::Key_Up: list_.moveSelection(-1); showList(); return true;
            case Qt::Key_Down: list_.moveSelection(1); showList(); return true;
            case Qt::Key_Delete: list_.remove(); showList(); return true;
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<PathListResult> showPathList(const PathListSettings& settings, const PathListServices& services,
                                           QWidget* parent) {
    PathList list(settings, services);
    PathListDialog dialog(list, parent);
    // Cancel, or closing the window, yields an empty result; the list's result is read only after
    // acceptance.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return list.result();
}

}  // namespace arkelon
