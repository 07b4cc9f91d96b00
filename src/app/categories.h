#pragma once
// The rules of the Vault Categories chooser: which row is current, adding (refusing names
// already stored) and removing (refusing names in use).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/prompts.h"

struct sqlite3;

namespace arkelon {

class CategoryChooser {
public:
    // Shows `categories`; the row named `preselect` becomes current, else the first row.
    CategoryChooser(std::vector<std::string> categories, std::string_view preselect, CategoryEdits& edits,
                    Prompts& prompts);

    const std::vector<std::string>& rows() const { return rows_; }
    std::optional<size_t> current() const { return current_; }
    // Remove and Save need a current row.
    bool hasCurrent() const { return current_.has_value(); }
    bool tableChanged() const { return tableChanged_; }

    // A click or an arrow key in the list; rows outside it are ignored.
    void select(size_t row);

    // Asks for a name and stores it; the new row becomes current.
    void add();
    // Asks, then removes the current row unless items still use it.
    void remove();

    CategoryChoice save() const;
    CategoryChoice cancel() const;

private:
    CategoryEdits& edits_;
    Prompts& prompts_;
    std::vector<std::string> rows_;
    std::optional<size_t> current_;
    bool tableChanged_ = false;
};

// The category chooser over the vault on `db`, with the row named `preselect` current.
CategoryChoice chooseCategory(Prompts& prompts, sqlite3* db, std::string_view preselect);

}  // namespace arkelon
