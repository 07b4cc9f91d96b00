#pragma once
// How wide the item list's columns are drawn.
#include <array>
#include <vector>

#include "app/item_list.h"

namespace arkelon {

using ColumnWidths = std::array<int, kSortColumns>;

// The window's standard widths, widened to what the texts need, within the list's width:
// date, size and revision get what they need; the file name takes what it needs of the rest,
// leaving the description its heading; the description gets what is left, up to its need.
// Only when even the standard widths do not fit is the list wider than `available`.
ColumnWidths fitColumnWidths(const ColumnWidths& standard, const ColumnWidths& needed, int descriptionHeading,
                             int available);

// The rows holding the longest texts of each column, `perColumn` of them, in row order: the
// widest text of a long list is among them, so measuring these beside a sample finds it
// without measuring every row.
std::vector<int> longestTextRows(const std::vector<RowRef>& rows, int perColumn);

}  // namespace arkelon
