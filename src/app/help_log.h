#pragma once
// The help window's log mode: the result lines of a bulk command as one page fragment.
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

// The one entry of the topic list in log mode.
inline constexpr std::string_view kFullLogEntry = "Full Log";

// The line with the characters that would change the page's markup written as references;
// every other byte, multi-byte UTF-8 sequences included, passes unchanged.
std::string escapeLogLine(std::string_view line);

// Black text, every line followed by "<br>".
std::string logFragment(const std::vector<std::string>& lines);

}  // namespace arkelon
