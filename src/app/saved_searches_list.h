#pragma once
// The Saved Searches dialog's rules: the records of search.ini as rows, Remove, and Load,
// which hands one record back; the file is rewritten when rows were removed.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    const std::vector<int>& selection() const { return selection_; }
    int current() const { return current_; }
    bool buttonsEnabled() const { return current_ >= 0; }

    void select(int row);
    void setSelection(std::vector<int> rows, int current);
    void moveSelection(int step);
    void remove();
    // The chosen record; nothing (after a message) without a selection.
    std::optional<SavedSearch> load();
    void cancel();

private:
    void saveIfChanged();

    std::string iniPath_;
    Prompts& prompts_;
    std::function<void(std::string_view)> tip_;
    std::vector<SavedSearch> records_;
    std::vector<int> selection_;
    int current_ = -1;
    bool changed_ = false;
};

}  // namespace arkelon
