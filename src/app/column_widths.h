#pragma once
// How wide the item list's columns are drawn.
#include <array>

#include "app/item_list.h"

namespace arkelon {

using ColumnWidths = std::array<int, kSortColumns>;

// The window's standard widths, widened to what the texts need, within the list's width:
// date, size and revision get what they need; the file name takes what it needs of the rest,
// leaving the description its heading; the description gets what is left, up to its need.
// Only when even the standard widths do not fit is the list wider than `available`.
ColumnWidths fitColumnWidths(const ColumnWidths& standard, const ColumnWidths& needed, int descriptionHeading,
                             int available);

}  // namespace arkelon
