#include "core/common/text_fold.h"

#include <locale.h>
#include <wctype.h>

#include "core/common/path_rules.h"

namespace arkelon {

namespace {

// The C.UTF-8 locale carries the Unicode case tables whatever the process's own locale is;
// without it only ASCII folds.
locale_t unicodeLocale() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// One code point at `at`; its length in `length`, 0 when the bytes there are not UTF-8.
char32_t decode(std::string_view text, size_t at, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t count = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        value = lead & 0x07u;
    } else {
        length = 0;
        return 0;
    }
    if (at + count > text.size()) {
        length = 0;
        return 0;
    }
    for (size_t k = 1; k < count; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0u) != 0x80u) {
            length = 0;
            return 0;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    const bool overlong = (count == 3 && value < 0x800) || (count == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        length = 0;
        return 0;
    }
    length = count;
    return value;
}


char32_t fold(char32_t value, locale_t locale) {
    if (value < 0x80) return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
    if (locale == static_cast<locale_t>(nullptr)) return value;
    // Through the capital first, so that forms such as the final sigma and the long s meet
    // their ordinary small letters.
    const auto upper = static_cast<wint_t>(::towupper_l(static_cast<wint_t>(value), locale));
    return static_cast<char32_t>(::towlower_l(upper, locale));
}

}  // namespace

std::string foldCase(std::string_view text) {
    const locale_t locale = unicodeLocale();
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Most names are ASCII: those bytes fold without decoding.
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            ++at;
            continue;
        }
        size_t length = 0;
        const char32_t value = decode(text, at, length);
        if (length == 0) {
            out += text[at++];
            continue;
        }
        appendUtf8(out, fold(value, locale));
        at += length;
    }
    return out;
}

}  // namespace arkelon
