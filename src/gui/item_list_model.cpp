/*
 * Adapts ItemList to a flat Qt table: row and column counts come from the list, and each cell is
 * read from the row's stored display strings only when a view asks. The model copies nothing, so
 * the owner must call refresh() after the list's rows change, letting views query again.
 */
#include "gui/item_list_model.h"

#include "app/item_list.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {
// Column titles, in the same order as the cases in data().
const char* const kHeaders[] = {"File Name", "File Description", "Modified", "Size", "Revision"};
}  // namespace

ItemListModel::ItemListModel(const ItemList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

// An empty begin/end reset is enough: there is no cached state, and views simply ask for the
// counts and cells again.
void ItemListModel::refresh() {
    beginResetModel();
    endResetModel();
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.rows().size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kSortColumns; }

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    // Only display text is provided, and rows at or beyond the current count return an empty value
    // instead of reading past the list.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    // rows() holds pointers, so the row is dereferenced in place rather than copied.
    const ItemRow& row = *list_.rows()[static_cast<size_t>(index.row())];
    switch (index.column()) {
        case 0: return qText(row.fileName);
        case 1: return qText(row.description);
        case 2: return qText(row.date);
        case 3: return qText(row.sizeText);
        case 4: return qText(row.revisionText);
        default: return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kSortColumns) return {};
    return QString(kHeaders[section]);
}

}  // namespace arkelon
