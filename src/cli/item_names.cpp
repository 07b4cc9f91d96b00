#include "cli/item_names.h"

#include "cli/cli_prompts.h"
#include "vault/item_key.h"
#include "vault/statement.h"

namespace arkelon::cli {

std::optional<std::string> resolveItemName(sqlite3* db, const std::string& text) {
    Statement exact(db, "select count() from vault where name=?");
    exact.bind(text);
    if (exact.nextRow(1) && exact.integer(0) > 0) return text;

    Statement byFileName(db, "select distinct name from vault where shortname=? order by name");
    byFileName.bind(shortNameColumn(text));
    std::vector<std::string> names;
    while (byFileName.nextRow(1)) names.push_back(byFileName.text(0));
    if (names.size() == 1) return names.front();
    if (names.empty()) {
        tell(text + " is not in the vault.");
        return std::nullopt;
    }
    std::string list;
    for (const std::string& name : names) list += "\n  " + name;
    tell(text + " names several items; give the full path of one:" + list);
    return std::nullopt;
}

std::vector<std::string> storedNames(sqlite3* db) {
    Statement rows(db, "select distinct name from vault order by name");
    std::vector<std::string> names;
    while (rows.nextRow(1)) names.push_back(rows.text(0));
    return names;
}

}  // namespace arkelon::cli
