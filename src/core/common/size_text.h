#pragma once
#include <cstdint>
#include <string>

namespace arkelon {

// "1023B", "2KB", "1.0MB": the list's size column.
std::string sizeText(int64_t bytes);
// The same rule for sums (statistics).
std::string sizeText(double bytes);

}  // namespace arkelon
