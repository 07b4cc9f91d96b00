#pragma once
// Values as the reports write them: pure ASCII, with markup characters and every non-ASCII
// character as a numeric character reference, so that no value adds markup and no reader's
// charset guess can change a character.
#include <string>
#include <string_view>

namespace arkelon {

// Escapes character by character. Text that is not well-formed UTF-8 was written by a
// Windows-1252 system and is read as such. Control characters an XML document may not hold
// are dropped.
std::string reportText(std::string_view value);

}  // namespace arkelon
