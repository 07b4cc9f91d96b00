#pragma once
// The one home of path text rules. Item names may come from vaults made on Windows,
// so both separators split a path.
#include <string>
#include <string_view>

namespace arkelon {

bool isSeparator(char c);

// Text after the last separator; the whole text when there is none.
std::string_view fileNamePart(std::string_view path);

// Text up to and including the last separator; empty when there is none.
std::string_view folderPart(std::string_view path);

// The folder with exactly one trailing separator added when it lacks one.
std::string withTrailingSeparator(std::string_view folder);

// ASCII lowercase; bytes of multi-byte UTF-8 sequences pass unchanged.
std::string asciiLower(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF). File names on Linux are bytes; vault names are UTF-8 text.
bool isValidUtf8(std::string_view text);

bool endsWith(std::string_view text, std::string_view suffix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);

}  // namespace arkelon
