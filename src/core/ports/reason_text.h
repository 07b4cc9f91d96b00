#pragma once
// How a reason reads in a message box and on a terminal.
#include <string>
#include <string_view>

#include "core/common/reason.h"

namespace arkelon {

// The window's layout: each line of the headline ends in five blanks, the detail follows as is.
std::string paddedText(const Reason& reason);

// The headline and the detail on their own lines, without padding.
std::string plainText(const Reason& reason);

// A box's text without its padding: blanks at line ends and empty lines dropped, the remaining
// lines joined by `separator`.
std::string unpaddedText(std::string_view box, std::string_view separator);

// The headline and the detail as one line, as a log shows them.
std::string oneLineText(const Reason& reason);

class Prompts;

// Shows what `outcome` tells: a failure's reason and the warnings as errors, then the notes.
void showOutcome(Prompts& prompts, const Outcome& outcome);

}  // namespace arkelon
