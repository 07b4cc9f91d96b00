/*
 * Turns a stored value into ASCII report text. The bytes are first decoded into code points: as
 * UTF-8 when isValidUtf8 accepts them, otherwise byte by byte as Windows-1252. Each code point is
 * then written plain, as a decimal character reference, or in the _xHHHH_ escape, as formOf
 * decides. Before append runs, reportText checks each underscore with readsAsEscape.
 */
#include "core/ops/report_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/common/path_rules.h"

namespace arkelon {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the five it leaves undefined become the replacement character.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, kReplacement, 0x017D, kReplacement, kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178};

char32_t windows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kWindows1252High[byte - 0x80u];
    return byte;
}

// One code point of well-formed UTF-8 starting at `i`; advances `i` past it.
char32_t nextUtf8(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes. For example, C3
    // A9 gives 0x03, and then (0x03 << 6) | 0x29 = U+00E9.
    char32_t code = lead & (0x3Fu >> more);
    for (size_t k = 0; k < more; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    return code;
}

enum class Form { Plain, Reference, OwnEscape };

Form formOf(char32_t code) {
    if (code == '\t' || code == '\n' || code == '\r') return Form::Reference;
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF) return Form::OwnEscape;
    const bool markup = code == '&' || code == '<' || code == '>' || code == '"' || code == '\'';
    return code >= 0x80 || markup ? Form::Reference : Form::Plain;
}

bool isHexDigit(char32_t code) {
    return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'f') || (code >= 'A' && code <= 'F');
}

// Whether the underscore at `i` would be read back as the start of an escape: "x", four hex
// digits and an underscore, which is there already or begins the escape of the next character.
bool readsAsEscape(const std::vector<char32_t>& codes, size_t i) {
    // Seven code points are needed from i: the underscore, x, four hex digits and the one after
    // them. For "_x0041_" the leading underscore becomes _x005F_, so the text reads back as "_"
    // followed by the literal x0041_. The last test covers "_x0041" followed by a control
    // character, whose own escape would supply the closing underscore.
    if (codes.size() - i < 7 || codes[i + 1] != 'x') return false;
    for (size_t k = i + 2; k < i + 6; ++k)
        if (!isHexDigit(codes[k])) return false;
    return codes[i + 6] == '_' || formOf(codes[i + 6]) == Form::OwnEscape;
}

void appendEscape(std::string& out, char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "_x%04X_", static_cast<unsigned>(code));
    out += text;
}

void append(std::string& out, char32_t code) {
    switch (formOf(code)) {
    case Form::Plain: out += static_cast<char>(code); return;
    case Form::OwnEscape: appendEscape(out, code); return;
    case Form::Reference: break;
    }
    // References are decimal: "&" becomes &#38;, a tab becomes &#9; and U+00E9 becomes &#233;.
    out += "&#";
    out += std::to_string(static_cast<uint32_t>(code));
    out += ';';
}

std::vector<char32_t> codePoints(std::string_view value) {
    std::vector<char32_t> codes;
    // A code point never takes fewer than one byte, so the byte count is an upper bound on the
    // vector's size.
    codes.reserve(value.size());
    if (isValidUtf8(value)) {
        for (size_t i = 0; i < value.size();) codes.push_back(nextUtf8(value, i));
    } else {
        for (const char byte : value) codes.push_back(windows1252(static_cast<unsigned char>(byte)));
    }
    return codes;
}

}  // namespace

std::string reportText(std::string_view value) {
    const std::vector<char32_t> codes = codePoints(value);
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == '_' && readsAsEscape(codes, i))
            appendEscape(out, '_');
        else
            append(out, codes[i]);
    }
    return out;
}

}  // namespace arkelon
