/*
 * Turns a command-line item name into a stored name: an exact stored name is taken as it is,
 * otherwise the text's short name is matched against stored items and must match exactly one.
 */
#include "cli/item_names.h"

#include "cli/cli_prompts.h"
#include "core/store/item_key.h"
#include "core/store/item_queries.h"

namespace arkelon::cli {

std::optional<std::string> resolveItemName(sqlite3* db, const std::string& text) {
    if (countRevisions(db, text) > 0) return text;

    const std::vector<std::string> names = storedNamesWithShortName(db, shortNameColumn(text));
    if (names.size() == 1) return names.front();
    if (names.empty()) {
        tell(text + " is not in the vault.");
        return std::nullopt;
    }
    // With several matches, each candidate goes on its own indented line so the user can copy a
    // full path.
    std::string list;
    for (const std::string& name : names) list += "\n  " + name;
    tell(text + " names several items; give the full path of one:" + list);
    return std::nullopt;
}

}  // namespace arkelon::cli
