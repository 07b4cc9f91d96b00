#pragma once
// The Saved Searches dialog's rules: the records of search.ini as rows, Remove, and Load,
// which hands one record back; the file is rewritten when rows were removed.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/row_selection.h"
#include "core/ops/saved_search.h"

namespace arkelon {

class Prompts;

inline constexpr std::array<std::string_view, 9> kSavedSearchHeadings = {
    "Start In", "Exclude", "From", "To", "Size", "Name", "Format", "Type", "Keep"};

class SavedSearchList {
public:
    SavedSearchList(std::string iniPath, Prompts& prompts, std::function<void(std::string_view)> tip);

    const std::vector<SavedSearch>& records() const { return records_; }
    // The nine column texts of one row.
    static std::array<std::string, 9> columns(const SavedSearch& record);
    const std::vector<int>& selection() const { return selection_.rows(); }
    int current() const { return selection_.current(); }
    bool buttonsEnabled() const { return current() >= 0; }

    void select(int row);
    void setSelection(std::vector<int> rows, int current);
    void moveSelection(int step);
    void remove();
    // The chosen record; nothing (after a message) without a selection.
    std::optional<SavedSearch> load();
    void cancel();

private:
    void saveIfChanged();
    int count() const { return static_cast<int>(records_.size()); }

    std::string iniPath_;
    Prompts& prompts_;
    std::function<void(std::string_view)> tip_;
    std::vector<SavedSearch> records_;
    RowSelection selection_;
    bool changed_ = false;
};

}  // namespace arkelon
