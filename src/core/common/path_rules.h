#pragma once
// The one home of path text rules. Paths here are split at "/" only; item names from vaults
// made on Windows ("C:\Docs\x.doc", "\\server\share\x.doc") are split at "\" as well, so that
// their names still show.
#include <string>
#include <string_view>

namespace arkelon {

// A drive letter and colon, or a network path: a name stored on Windows.
bool isWindowsPath(std::string_view path);

// Text after the last separator; the whole text when there is none.
std::string_view fileNamePart(std::string_view path);

// Text up to and including the last separator; empty when there is none.
std::string_view folderPart(std::string_view path);

// The root "/", under any spelling: what the drive rules of folder loads and excludes refuse.
bool isRootFolder(std::string_view path);

// The folder with exactly one trailing "/" added when it lacks one.
std::string withTrailingSeparator(std::string_view folder);

// ASCII lowercase; bytes of multi-byte UTF-8 sequences pass unchanged.
std::string asciiLower(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF). File names on Linux are bytes; vault names are UTF-8 text.
bool isValidUtf8(std::string_view text);

// Appends the code point as UTF-8.
void appendUtf8(std::string& out, char32_t code);

bool endsWith(std::string_view text, std::string_view suffix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);

}  // namespace arkelon
