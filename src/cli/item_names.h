#pragma once
// Naming a stored item on the command line: its full stored path, or its file name when that
// names one item only.
#include <optional>
#include <string>

struct sqlite3;

namespace arkelon::cli {

// The stored name `text` stands for; tells why when it names none or several.
std::optional<std::string> resolveItemName(sqlite3* db, const std::string& text);

}  // namespace arkelon::cli
