/*
 * Splits and compares path text. A path counts as Windows-style when it starts with a drive letter
 * and a colon or with a double backslash. Only such paths also split on backslash; all others
 * split on slash alone, so a backslash inside a Linux file name stays part of the name.
 */
#include "common/path_rules.h"

#include <algorithm>

namespace arkelon {

bool isWindowsPath(std::string_view path) {
    // "C:x" qualifies because its second byte is a colon after a letter; "/C:x" does not.
    const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                             ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return driveLetter || path.starts_with("\\\\");
}

namespace {
size_t lastSeparator(std::string_view path) {
    return isWindowsPath(path) ? path.find_last_of("/\\") : path.rfind('/');
}
}  // namespace

std::string_view fileNamePart(std::string_view path) {
    const size_t at = lastSeparator(path);
    // "/home/a/b.txt" gives "b.txt"; a path ending in a separator gives empty text.
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string_view folderPart(std::string_view path) {
    const size_t at = lastSeparator(path);
    // The separator stays on the folder: "/home/a/b.txt" gives "/home/a/".
    return at == std::string_view::npos ? std::string_view{} : path.substr(0, at + 1);
}

std::string withTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    // Only '/' counts as a trailing separator here; an empty folder becomes "/".
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // Both sides are lowered by ASCII rules only, so "A.TXT" ends with ".txt", but non-ASCII
    // letters must match exactly.
    return text.size() >= suffix.size() &&
           asciiLower(text.substr(text.size() - suffix.size())) == asciiLower(suffix);
}

}  // namespace arkelon
