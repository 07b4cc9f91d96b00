/*
 * Decides whether one line of typed text is accepted for its field, checking the rules in a fixed
 * order and returning the first refusal's wording. Lengths are counted in UTF-8 characters. Search
 * and Description share the word "Description" in messages, but only Search has a minimum length
 * and may use "none". Password texts get stricter limits and then a final check through
 * keyCharacterRefusal.
 */
#include "core/ops/text_entry.h"

#include <algorithm>

#include "core/common/path_rules.h"
#include "core/crypto/blowfish.h"
#include "core/crypto/key_text.h"

namespace arkelon {

namespace {

constexpr std::string_view kSpecialCharacters = "`~@#$%^&*()[]{}|;\"'<,>?/!";

// Characters, not bytes: a UTF-8 continuation byte does not start one.
size_t characterCount(std::string_view text) {
    // Each byte not of the form 10xxxxxx starts a character. Example: "é" is bytes C3 A9; A9 is a
    // continuation byte, so the count is 1.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string_view textEntryFieldWord(TextEntryMode mode) {
    switch (mode) {
        case TextEntryMode::Label: return "Label";
        case TextEntryMode::Password: return "Password";
        case TextEntryMode::Description:
        case TextEntryMode::Search: break;
    }
    // Search falls through to "Description", so search refusals name that word.
    return "Description";
}

std::optional<std::string> textEntryRefusal(TextEntryMode mode, std::string_view text) {
    const std::string word(textEntryFieldWord(mode));
    const size_t length = characterCount(text);
    const bool password = mode == TextEntryMode::Password;
    const bool search = mode == TextEntryMode::Search;

    if (text.empty()) return "Please enter " + word + " first.    ";
    // Length is checked before blank-only text, so a single space in Search is refused as too
    // short.
    if (search && length < 2) return word + " is too short. Min size is 2 characters.    ";
    // A key is one byte per character and the cipher takes at most 56 bytes.
    const size_t longest = password ? kMaxKeyBytes : 300;
    if (length > longest) return word + " is too long. Max size is " + std::to_string(longest) + " characters.    ";
    if (password && length < 8) return word + " is too short. Min size is 8 characters.    ";
    // Text made only of spaces is treated as empty.
    if (text.find_first_not_of(' ') == std::string_view::npos) return "Please enter " + word + " first.    ";
    // The comparison ignores case, so "NONE" is refused too.
    if (!search && asciiLower(text) == "none")
        return std::string("\"none\" is a reserved keyword and can not be used in this context.     ");
    const bool special = text.find_first_of(kSpecialCharacters) != std::string_view::npos;
    if (special || (password && text.find(' ') != std::string_view::npos))
        return std::string("Special characters ") + (password ? "and spaces " : "") + "are not allowed.    ";
    if (password) return keyCharacterRefusal(word, text);
    return std::nullopt;
}

}  // namespace arkelon
