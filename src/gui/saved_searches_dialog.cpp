/*
 * Builds the Saved Searches window as a view over a SavedSearchList. Keys, Remove, Load and
 * double-clicks go to the list first, and showList then rebuilds the tree from the list's records,
 * selection and current row. Selection changes made with the mouse are written back to the list.
 * The list decides which buttons are enabled and what Load returns, and the dialog ends Accepted
 * only when a load gives a search.
 */
#include "gui/saved_searches_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {

SavedSearchesDialog::SavedSearchesDialog(SavedSearchList& list, QWidget* parent) : QDialog(parent), list_(list) {
    setWindowTitle("Saved Searches");
    setWindowModality(Qt::ApplicationModal);
    view_ = new QTreeWidget(this);
    view_->setToolTip("list of saved searches");
    QStringList headings;
    for (const std::string_view heading : kSavedSearchHeadings) headings << qText(heading);
    view_->setHeaderLabels(headings);
    view_->header()->setStretchLastSection(false);
    view_->setMinimumSize(660, 220);
    styleRowList(view_);
    // The filter lets eventFilter take Up, Down and Delete before the tree does, so moves and
    // deletions follow the list's own rules.
    view_->installEventFilter(this);

    load_ = namedButton("Load", {213, 212, 214, 211}, "load", "load selected search", this);
    remove_ = namedButton("Remove", {167, 168, 169, 170}, "remove", "delete selected search", this);
    cancel_ = namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);

    connect(load_, &QAbstractButton::clicked, this, &SavedSearchesDialog::onLoad);
    // Remove deletes what the list holds as selected, then redraws so the rows, selection and
    // buttons match the list again.
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        list_.remove();
        showList();
    });
    connect(cancel_, &QAbstractButton::clicked, this, &SavedSearchesDialog::reject);
    connect(view_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // showList changes the tree's selection while it rebuilds; without this guard each of
        // those changes would be written back into the list as a partial selection.
        if (showing_) return;
        std::vector<int> rows;
        for (const QModelIndex& index : view_->selectionModel()->selectedRows()) rows.push_back(index.row());
        const QModelIndex current = view_->currentIndex();
        list_.setSelection(std::move(rows), current.isValid() ? current.row() : -1);
        load_->setEnabled(list_.buttonsEnabled());
        remove_->setEnabled(list_.buttonsEnabled());
    });
    // The double-clicked row becomes the list's selection first, so Load acts on that row.
    connect(view_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        list_.select(view_->indexOfTopLevelItem(item));
        onLoad();
    });
    showList();
    fitFixedDialog(this);
}

void SavedSearchesDialog::showList() {
    showing_ = true;
    view_->clear();
    for (const SavedSearch& record : list_.records()) {
        QStringList texts;
        for (const std::string& text : SavedSearchList::columns(record)) texts << qText(text);
        view_->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    // The selection is restored from the list after the clear, and the current row is set with
    // NoUpdate so it moves without changing that selection.
    for (const int row : list_.selection()) view_->topLevelItem(row)->setSelected(true);
    if (list_.current() >= 0) view_->setCurrentItem(view_->topLevelItem(list_.current()), 0, QItemSelectionModel::NoUpdate);
    // The standard widths, widened to the headings and values so that no folder or date is cut.
    for (int column = 0; column < view_->columnCount(); ++column) {
        view_->resizeColumnToContents(column);
        // Each column keeps at least 70 pixels, the ninth 55: contents measuring 40 give 70,
        // contents measuring 120 stay at 120.
        view_->setColumnWidth(column, std::max(column == 8 ? 55 : 70, view_->columnWidth(column)));
    }
    load_->setEnabled(list_.buttonsEnabled());
    remove_->setEnabled(list_.buttonsEnabled());
    showing_ = false;
}

void SavedSearchesDialog::onLoad() {
    // When the list's load gives nothing, chosen_ stays empty and the dialog remains open.
    chosen_ = list_.load();
    if (chosen_) accept();
}

// Cancel, Escape and closing the window all end here, so the list learns of every exit that is not
// a load.
void SavedSearchesDialog::reject() {
    list_.cancel();
    QDialog::reject();
}

bool SavedSearchesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            // Returning true consumes the key, so the tree's own cursor movement does not also
            // run.
            case Qt::Key_Up: list_.moveSelection(-1); showList(); return true;
            case Qt::Key_Down: list_.moveSelection(1); showList(); return true;
            case Qt::Key_Delete: list_.remove(); showList(); return true;
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The search is returned only when exec ended Accepted; any other exit gives nothing.
std::optional<SavedSearch> runSavedSearchesDialog(SavedSearchList& list, QWidget* parent) {
    SavedSearchesDialog dialog(list, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

}  // namespace arkelon
