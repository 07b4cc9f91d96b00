#pragma once
#include <QAbstractTableModel>

namespace arkelon {

class ItemList;

// The list view's window onto the item list: rows are read on demand, so 100,000 items cost
// nothing until they are scrolled into view.
class ItemListModel final : public QAbstractTableModel {
public:
    explicit ItemListModel(const ItemList& list, QObject* parent = nullptr);

    // Call after the item list changed its rows.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ItemList& list_;
};

}  // namespace arkelon
