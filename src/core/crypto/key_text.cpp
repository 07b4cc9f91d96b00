/*
 * Decodes typed UTF-8 text one character at a time and maps each character from U+0000 to U+00FF
 * to the single byte of that value, refusing anything else. keyBytes builds the key and wipes the
 * partial bytes when it refuses. keyCharacterRefusal walks the same decoding to name the first
 * character that has no byte.
 */
#include "core/crypto/key_text.h"

#include "core/crypto/blowfish.h"

namespace arkelon {

namespace {

struct Decoded {
    char32_t character = 0;
    size_t length = 0;  // 0: not a valid UTF-8 sequence
};

// Rejects overlong forms, surrogates and values past U+10FFFF, so each character has a single
// accepted encoding: C3 A9 gives U+00E9 with length 2, while C0 80 is overlong and refused.
Decoded decodeAt(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t character = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        character = lead & 0x07;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text is refused.
    if (at + length > text.size()) return {};
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {};
        character = (character << 6) | (next & 0x3F);
    }
    // The smallest value each sequence length may encode, indexed by length.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < kSmallest[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {};
    return {character, length};
}

}  // namespace

std::optional<std::string> keyBytes(std::string_view typed) {
    std::string bytes;
    bytes.reserve(typed.size());
    for (size_t at = 0; at < typed.size();) {
        const Decoded decoded = decodeAt(typed, at);
        // Example: "é" (C3 A9) becomes the byte E9, while "€" (U+20AC) ends the conversion with
        // nothing.
        if (decoded.length == 0 || decoded.character > 0xFF) {
            wipeSecret(bytes);
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(decoded.character));
        at += decoded.length;
    }
    return bytes;
}

std::optional<std::string> keyCharacterRefusal(std::string_view word, std::string_view typed) {
    for (size_t at = 0; at < typed.size();) {
        const Decoded decoded = decodeAt(typed, at);
        if (decoded.length == 0)
            return std::string(word) + " is not valid UTF-8 text.    ";
        if (decoded.character > 0xFF)
            return std::string(word) + " can not contain \"" + std::string(typed.substr(at, decoded.length)) +
                   "\". Only Latin-1 letters (those of Western European languages) can be used in keys.    ";
        at += decoded.length;
    }
    return std::nullopt;
}

}  // namespace arkelon
