/*
 * Tests the widths of the five item columns and the helper that picks which rows to measure.
 * fitColumnWidths starts from standard widths, widens columns whose text needs more, and shifts
 * room between the name and description columns so the total stays within the available width
 * whenever the standard widths fit. longestTextRows returns the indexes of the rows that hold each
 * column's longest text.
 */
#include "app/column_widths.h"

#include <gtest/gtest.h>

#include <numeric>

namespace arkelon {
namespace {

constexpr ColumnWidths kNarrow{135, 250, 155, 80, 70};
// The least width the description keeps when a long name wants its room. In the 600-wide name
// case, 700 minus 170, 80 and 70 leaves 380; the description keeps 130 and the name gets 250.
constexpr int kHeading = 130;

struct FitCase {
    const char* what;
    ColumnWidths needed;
    int available;
    ColumnWidths expected;
};

TEST(ColumnWidths, NamesComeFirstAndEverythingStaysInSight) {
    const FitCase cases[] = {
        {"short texts keep the standard widths", {90, 130, 80, 40, 70}, 700, {135, 250, 155, 80, 70}},
        {"dates wider than standard narrow the description", {90, 130, 170, 40, 76}, 700, {135, 239, 170, 80, 76}},
        {"a long name beside a short description", {240, 100, 170, 40, 70}, 700, {240, 140, 170, 80, 70}},
        {"a name longer than the room leaves the heading", {600, 200, 170, 40, 70}, 700, {250, 130, 170, 80, 70}},
        {"room for both", {300, 320, 170, 40, 70}, 1000, {300, 320, 170, 80, 70}},
        {"room to spare stays unused", {300, 200, 170, 40, 70}, 1200, {300, 250, 170, 80, 70}},
        {"too narrow for the standard widths", {90, 130, 155, 80, 70}, 400, {135, 130, 155, 80, 70}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ColumnWidths widths = fitColumnWidths(kNarrow, c.needed, kHeading, c.available);
        EXPECT_EQ(widths, c.expected);
        // The room check only applies when the standard widths fit. The 400 case needs at least
        // 570 and overflows.
        if (c.available >= std::accumulate(kNarrow.begin(), kNarrow.end(), 0)) {
            EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), c.available);
        }
    }
}

std::vector<RowRef> rowsOf(std::initializer_list<ItemRow> rows) {
    std::vector<RowRef> made;
    // Each row is held through a shared pointer to const, the form RowRef takes.
    for (const ItemRow& row : rows) made.push_back(std::make_shared<const ItemRow>(row));
    return made;
}

TEST(ColumnWidths, TheLongestTextsOfEveryColumnAreMeasured) {
    const auto rows = rowsOf({{"k0", "a.txt", "short", "2026-12-16 10-00-00", "1B", "1", "", ""},
                              {"k1", "a much longer name.txt", "x", "2026-12-16 10-00-00", "1B", "1", "", ""},
                              {"k2", "b.txt", "\xc3\xa9\xc3\xa9\xc3\xa9", "2026-12-16 10-00-00", "1B", "1", "", ""},
                              {"k3", "c.txt", "a description", "2026-12-16 10-00-00", "1.5MB", "12", "", ""}});
    // Per column: the name of row 1, the description of row 3 (three two-byte letters are three
    // characters, shorter than "a description"), the size and revision of row 3, any date.
    EXPECT_EQ(longestTextRows(rows, 1), (std::vector<int>{0, 1, 3}));
    // Raising the second argument from 1 to 10 brings in row 2 as well, so all four rows are
    // measured.
    EXPECT_EQ(longestTextRows(rows, 10), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(longestTextRows({}, 8).empty());
}

}  // namespace
}  // namespace arkelon
