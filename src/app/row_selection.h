#pragma once
// The selected rows of a list and the row that counts when several are, kept within the list:
// the path list dialog and the saved searches follow the same rules.
#include <vector>

namespace arkelon {

class RowSelection {
public:
    // Selected rows in list order.
    const std::vector<int>& rows() const { return rows_; }
    // The row that counts when several are selected; -1 for none.
    int current() const { return current_; }
    bool empty() const { return rows_.empty(); }

    // Only `row` of a list of `count` rows, or none when it is outside.
    void select(int row, int count);
    // Several rows; `current` is the last one clicked, else the last selected.
    void set(std::vector<int> rows, int current, int count);
    // Up and Down keys.
    void move(int step, int count);
    // Once the selected rows are gone from a list now `count` long: the row before the first
    // place they left, or none in an empty list.
    void selectAfterRemoval(int count);

private:
    std::vector<int> rows_;
    int current_ = -1;
};

}  // namespace arkelon
