/*
 * Splits and tests path text and checks and writes UTF-8 bytes. fileNamePart and folderPart share
 * lastSeparator, so both split a path at the same place, and isWindowsPath alone decides whether
 * "\" counts as a separator.
 */
#include "core/common/path_rules.h"

#include <algorithm>
#include <filesystem>

namespace arkelon {

bool isWindowsPath(std::string_view path) {
    const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                             ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return driveLetter || path.starts_with("\\\\");
}

namespace {
size_t lastSeparator(std::string_view path) {
    // For "C:\Docs\x.doc" the last separator is the "\" before "x.doc"; "a\b.txt" has none and
    // stays one name.
    return isWindowsPath(path) ? path.find_last_of("/\\") : path.rfind('/');
}
}  // namespace

std::string_view fileNamePart(std::string_view path) {
    const size_t at = lastSeparator(path);
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string_view folderPart(std::string_view path) {
    const size_t at = lastSeparator(path);
    // Keeps the separator, so folderPart followed by fileNamePart gives the path back.
    return at == std::string_view::npos ? std::string_view{} : path.substr(0, at + 1);
}

bool isRootFolder(std::string_view path) {
    if (path.empty()) return false;
    if (path.find_first_not_of('/') == std::string_view::npos) return true;
    // Lexical only, with no links resolved: "/tmp/.." and "/./" count as root.
    return std::filesystem::path(path).lexically_normal() == "/";
}

std::string withTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 leads are left out since they could only start an overlong two-byte form; a
        // continuation byte 0x80 to 0xBF as lead, and 0xF5 up, fall to the refusal below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Only the second byte has the narrowed range: "ED A0 80" fails as A0 is above 9F,
            // while each later byte just needs 80 to BF.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // Non-ASCII bytes must match exactly.
    return text.size() >= suffix.size() &&
           asciiLower(text.substr(text.size() - suffix.size())) == asciiLower(suffix);
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace arkelon
