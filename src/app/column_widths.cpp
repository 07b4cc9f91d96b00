#include "app/column_widths.h"

#include <algorithm>

namespace arkelon {

ColumnWidths fitColumnWidths(const ColumnWidths& standard, const ColumnWidths& needed, int descriptionHeading,
                             int available) {
    ColumnWidths widths{};
    int rest = available;
    for (int column = 2; column < kSortColumns; ++column) {
        widths[column] = std::max(standard[column], needed[column]);
        rest -= widths[column];
    }
    widths[0] = std::max(standard[0], std::min(needed[0], rest - descriptionHeading));
    widths[1] = std::max(descriptionHeading, std::min(std::max(standard[1], needed[1]), rest - widths[0]));
    return widths;
}

}  // namespace arkelon
