#pragma once
// Values as the reports write them: pure ASCII, with markup characters and every non-ASCII
// character as a numeric character reference, so that no value adds markup and no reader's
// charset guess can change a character. Tab, line feed and carriage return are references
// too, so no reader folds them.
//
// The other control characters (U+0000 to U+001F, U+007F to U+009F) and U+FFFE, U+FFFF have no
// form that both reports carry: XML 1.0 forbids them even as references, the HTML parsers drop
// or remap theirs, and XML 1.1, which would take them, is read by none of the usual parsers.
// They are written in an escape of the program's own, _xHHHH_ with the code in four upper-case
// hex digits, and an underscore that would begin such a text is written _x005F_. Reading every
// _xHHHH_ back, left to right, as the character it codes gives the text as stored.
#include <string>
#include <string_view>

namespace arkelon {

// Escapes character by character. Text that is not well-formed UTF-8 was written by a
// Windows-1252 system and is read as such.
std::string reportText(std::string_view value);

}  // namespace arkelon
