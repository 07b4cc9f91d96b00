#pragma once
#include <vector>

#include "app/column_widths.h"

class QTreeView;

namespace arkelon {

// Sets the list's column widths from `standard` and what the headings and the texts of a sample
// of rows and of `alsoMeasure` need (fitColumnWidths): cheap for a list of any length.
void fitListColumns(QTreeView& list, const ColumnWidths& standard, const std::vector<int>& alsoMeasure);

}  // namespace arkelon
