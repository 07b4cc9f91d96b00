#pragma once
// Texts of vault rows on the tool's output: JSON strings and one-line table cells.
#include <string>
#include <string_view>

namespace arkelon::cli {

std::string jsonText(std::string_view text);
// One cell on one line: control characters are shown escaped, as C writes them.
std::string cellText(std::string_view text);

}  // namespace arkelon::cli
