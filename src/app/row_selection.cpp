/*
 * Keeps a sorted list of selected row indices and a current row inside a list of a given length.
 * Every change drops rows that are out of range, so current is always -1 or one of the selected
 * rows.
 */
#include "app/row_selection.h"

#include <algorithm>

namespace arkelon {

void RowSelection::select(int row, int count) {
    rows_.clear();
    current_ = -1;
    if (row < 0 || row >= count) return;
    rows_.push_back(row);
    current_ = row;
}

void RowSelection::set(std::vector<int> rows, int current, int count) {
    std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows_ = std::move(rows);
    // A current row that is not selected falls back to the highest selected row. For example, rows
    // {5,2,9} with current 7 give rows {2,5,9} and current 9.
    if (std::find(rows_.begin(), rows_.end(), current) == rows_.end()) current = rows_.empty() ? -1 : rows_.back();
    current_ = current;
}

void RowSelection::move(int step, int count) {
    if (count == 0) return;
    // From no selection (-1), a step of +1 selects row 0; steps past either end stop at the first
    // or last row.
    select(std::clamp(current_ + step, 0, count - 1), count);
}

void RowSelection::selectAfterRemoval(int count) {
    // The last removed row's place in the list that is left.
    const int lastRemoved = rows_.empty() ? 0 : rows_.back() - static_cast<int>(rows_.size() - 1);
    if (count == 0)
        select(-1, count);
    else
        select(std::clamp(lastRemoved - 1, 0, count - 1), count);
}

}  // namespace arkelon
