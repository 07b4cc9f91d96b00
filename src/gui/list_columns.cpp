#include "gui/list_columns.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

namespace arkelon {

namespace {
// Columns are fitted to this many rows spread over the list, not to every row of a big vault.
constexpr int kSampleRows = 200;
}  // namespace

void fitListColumns(QTreeView& list, const ColumnWidths& standard, const std::vector<int>& alsoMeasure) {
    const QHeaderView* header = list.header();
    const QAbstractItemModel* model = list.model();
    ColumnWidths needed{};
    for (int column = 0; column < kSortColumns; ++column) needed[column] = header->sectionSizeHint(column);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.font = list.font();
    const QAbstractItemDelegate* delegate = list.itemDelegate();
    const auto measure = [&](int row) {
        for (int column = 0; column < kSortColumns; ++column)
            needed[column] = std::max(needed[column], delegate->sizeHint(option, model->index(row, column)).width());
    };
    const int rows = model->rowCount();
    for (int row = 0; row < rows; row += std::max(1, rows / kSampleRows)) measure(row);
    for (const int row : alsoMeasure)
        if (row < rows) measure(row);
    // The room inside the frame, beside a vertical scroll bar whether it shows or not.
    const int available =
        list.width() - 2 * list.frameWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    const ColumnWidths widths = fitColumnWidths(standard, needed, header->sectionSizeHint(1), available);
    for (int column = 0; column < kSortColumns; ++column) list.setColumnWidth(column, widths[column]);
}

}  // namespace arkelon
