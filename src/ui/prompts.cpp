/*
 * Turns an errno value into "Error: " followed by the strerror text.
 */
#include "ui/prompts.h"

#include <cstring>

namespace arkelon {

std::string systemErrorText(int error) { return std::string("Error: ") + std::strerror(error); }

}  // namespace arkelon
