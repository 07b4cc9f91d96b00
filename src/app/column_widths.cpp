/*
 * fitColumnWidths shares the list's width between the columns; longestTextRows picks which rows
 * are worth measuring to learn what each column needs. Columns are name, description, date, size
 * and revision in that order.
 */
#include "app/column_widths.h"

#include <algorithm>
#include <string>

namespace arkelon {

ColumnWidths fitColumnWidths(const ColumnWidths& standard, const ColumnWidths& needed, int descriptionHeading,
                             int available) {
    ColumnWidths widths{};
    int rest = available;
    // Date, size and revision are never narrowed; their widths are taken off the available space
    // first.
    for (int column = 2; column < kSortColumns; ++column) {
        widths[column] = std::max(standard[column], needed[column]);
        rest -= widths[column];
    }
    // Example: available 1000, the last columns take 300, leaving 700; with heading 100, a name
    // needing 800 is capped at 600, and the description gets min(its need, 100), but never below
    // 100.
    widths[0] = std::max(standard[0], std::min(needed[0], rest - descriptionHeading));
    // Because the description never drops below its heading, the total can exceed available when
    // the standard widths are too wide.
    widths[1] = std::max(descriptionHeading, std::min(std::max(standard[1], needed[1]), rest - widths[0]));
    return widths;
}

namespace {

const std::string& columnText(const ItemRow& row, int column) {
    switch (column) {
        case 0: return row.fileName;
        case 1: return row.description;
        case 2: return row.date;
        case 3: return row.sizeText;
        // Every column past size reads the revision text.
        default: return row.revisionText;
    }
}

// Characters, not bytes, so that a short text in a wide script is not taken for a long one.
size_t characters(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the other bytes are counted.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::vector<int> longestTextRows(const std::vector<RowRef>& rows, int perColumn) {
    std::vector<int> chosen;
    // A negative perColumn keeps nothing; more than the row count keeps every row.
    const size_t keep = std::min(rows.size(), static_cast<size_t>(std::max(perColumn, 0)));
    std::vector<std::pair<size_t, int>> lengths(rows.size());
    for (int column = 0; column < kSortColumns; ++column) {
        for (size_t row = 0; row < rows.size(); ++row)
            lengths[row] = {characters(columnText(*rows[row], column)), static_cast<int>(row)};
        // Longest first, ties going to the lower row, so the same rows are chosen each time.
        std::partial_sort(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(keep), lengths.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
        for (size_t i = 0; i < keep; ++i) chosen.push_back(lengths[i].second);
    }
    std::sort(chosen.begin(), chosen.end());
    // A row that is longest in several columns is listed once; five columns with perColumn 2 give
    // at most 10 rows.
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

}  // namespace arkelon
