/*
 * Checks the refusal message that textEntryRefusal gives for a mode and a typed text, and the key
 * bytes that keyBytes makes from typed UTF-8. The case table fixes each rule's exact message and
 * boundary. It also fixes which rule answers first when several apply: an empty password gets
 * "Please enter Password first." and not the too-short message. A second test runs through every
 * listed special character in two modes, and a third checks the byte conversion alone.
 */
#include "core/ops/text_entry.h"

#include <gtest/gtest.h>

#include "core/crypto/key_text.h"

namespace arkelon {
namespace {

// One-letter aliases for the four modes, so that each table row fits on one line.
constexpr auto D = TextEntryMode::Description;
constexpr auto L = TextEntryMode::Label;
constexpr auto P = TextEntryMode::Password;
constexpr auto S = TextEntryMode::Search;

// Every message ends in trailing blanks, four here and five in kReserved, and EXPECT_EQ compares
// them byte for byte.
const std::string kSpecial = "Special characters are not allowed.    ";
const std::string kSpecialOrSpace = "Special characters and spaces are not allowed.    ";
const std::string kReserved = "\"none\" is a reserved keyword and can not be used in this context.     ";

// The refused character is quoted whole, as its full UTF-8 sequence, not as a single byte of it.
std::string kNoByte(const std::string& character) {
    return "Password can not contain \"" + character +
           "\". Only Latin-1 letters (those of Western European languages) can be used in keys.    ";
}

// Builds texts with an exact character count from multibyte pieces: repeat of a two-byte piece 56
// times is 112 bytes but 56 characters.
std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A nullopt refusal means the text is accepted; any other value is the exact message expected.
struct Case {
    TextEntryMode mode;
    std::string text;
    std::optional<std::string> refusal;
};

// Rows also fix the order of checks. A password of 301 spaces is refused as too long, while a
// password of eight spaces is refused as not entered, so the length limit is tested before blank
// text.
TEST(TextEntryRefusal, ChecksEachModeInItsOrder) {
    const Case cases[] = {
        // Empty text, named by the mode's field word; search mode says Description.
        {D, "", "Please enter Description first.    "},
        {L, "", "Please enter Label first.    "},
        {P, "", "Please enter Password first.    "},
        {S, "", "Please enter Description first.    "},
        // Lengths: search needs 2, passwords 8, nothing may pass 300.
        {S, "a", "Description is too short. Min size is 2 characters.    "},
        {S, "ab", std::nullopt},
        {D, "a", std::nullopt},
        {D, std::string(300, 'a'), std::nullopt},
        {D, std::string(301, 'a'), "Description is too long. Max size is 300 characters.    "},
        {L, std::string(301, 'a'), "Label is too long. Max size is 300 characters.    "},
        // A key is at most 56 bytes, one per character.
        {P, std::string(56, 'k'), std::nullopt},
        {P, std::string(57, 'k'), "Password is too long. Max size is 56 characters.    "},
        {P, std::string(301, ' '), "Password is too long. Max size is 56 characters.    "},
        {P, repeat("\xC3\xA9", 56), std::nullopt},
        {P, repeat("\xC3\xA9", 57), "Password is too long. Max size is 56 characters.    "},
        {P, "abc", "Password is too short. Min size is 8 characters.    "},
        {P, "abcdefg", "Password is too short. Min size is 8 characters.    "},
        {P, "abcdefgh", std::nullopt},
        // Characters, not bytes: 300 two-byte letters are still 300 characters.
        {D, repeat("\xC3\xA9", 300), std::nullopt},
        {D, repeat("\xC3\xA9", 301), "Description is too long. Max size is 300 characters.    "},
        {P, repeat("\xC3\xA9", 7), "Password is too short. Min size is 8 characters.    "},
        // Only spaces.
        {D, "   ", "Please enter Description first.    "},
        {P, "        ", "Please enter Password first.    "},
        // The reserved word in any case, except where searching.
        {D, "none", kReserved},
        {D, "NoNe", kReserved},
        {L, "NONE", kReserved},
        {S, "none", std::nullopt},
        {D, "none of these", std::nullopt},
        // Special characters everywhere; spaces only in passwords.
        {D, "a,b", kSpecial},
        {D, "50%", kSpecial},
        {S, "50%", kSpecial},
        {L, "<b>", kSpecial},
        {D, "two words", std::nullopt},
        {P, "pass word1", kSpecialOrSpace},
        {P, "password1!", kSpecialOrSpace},
        {D, "a-b_c.d+e=f:g\\h", std::nullopt},
        // Keys hold Latin-1 letters only: each is one byte of the key.
        {P, "cl\xC3\xA9-secr\xC3\xA8te", std::nullopt},
        {P, "cl\xC3\xA9-\xE2\x82\xAC-1234", kNoByte("\xE2\x82\xAC")},
        {P, "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87-1234", kNoByte("\xD0\xBA")},
        {P, "latin1-\xE9-bytes", "Password is not valid UTF-8 text.    "},
        {D, "\xE2\x82\xAC 12", std::nullopt},
    };
    // The mode is streamed as an integer so that a failing row can be found by mode and text.
    for (const Case& c : cases)
        EXPECT_EQ(textEntryRefusal(c.mode, c.text), c.refusal)
            << "mode " << static_cast<int>(c.mode) << " text \"" << c.text << "\"";
}

TEST(TextEntryRefusal, RefusesEverySpecialCharacter) {
    // The loop stops before the literal's terminating NUL, so each pass tests exactly one listed
    // character.
    for (const char c : std::string("`~@#$%^&*()[]{}|;\"'<,>?/!")) {
        EXPECT_EQ(textEntryRefusal(D, std::string("ab") + c), kSpecial) << c;
        // Eight letters meet the password minimum, so the added character, not the length, decides
        // the refusal.
        EXPECT_EQ(textEntryRefusal(P, std::string("abcdefgh") + c), kSpecialOrSpace) << c;
    }
}

// Two-byte sequences become single bytes. Rows with nullopt cover characters that do not fit in
// one byte, stray non-UTF-8 bytes, a truncated sequence and an overlong form.
TEST(KeyBytes, AreOneBytePerLatin1Character) {
    struct KeyCase {
        std::string typed;
        std::optional<std::string> bytes;
    };
    const KeyCase cases[] = {
        {"plain-ascii-key", "plain-ascii-key"},
        {"cl\xC3\xA9-\xC3\x9F-\xC3\xBF-\xC2\xA0", "cl\xE9-\xDF-\xFF-\xA0"},
        {repeat("\xC3\xA9", 30), std::string(30, '\xE9')},
        {"\xE2\x82\xAC-euro", std::nullopt},
        {"\xF0\x9F\x94\x91-key", std::nullopt},
        {"\xE9-not-utf8", std::nullopt},
        {"\xC3", std::nullopt},
        {"\xC1\xA9-overlong", std::nullopt},
    };
    // The typed text is streamed on failure, so a bad row shows its raw bytes.
    for (const KeyCase& c : cases) EXPECT_EQ(keyBytes(c.typed), c.bytes) << c.typed;
}

}  // namespace
}  // namespace arkelon
