#pragma once
#include <cstdint>
#include <string>

namespace arkelon {

// "1023B", "2KB", "1.0MB": the list's size column (a 32-bit count).
std::string sizeText(int32_t bytes);
// The same rule for sums that outgrow 32 bits (statistics).
std::string sizeText(double bytes);

}  // namespace arkelon
