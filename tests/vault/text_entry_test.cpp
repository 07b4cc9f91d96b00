/*
 * Checks textEntryRefusal against a table of mode, text and expected refusal, where nullopt means
 * the text is accepted. The second test appends each special character to text that is otherwise
 * valid. The expected messages keep their trailing spaces and are compared exactly. Some rows also
 * fix the order of the checks: for example, 301 spaces in password mode are refused as too long,
 * not as empty.
 */
#include "vault/text_entry.h"

#include <gtest/gtest.h>

namespace arkelon {
namespace {

// One-letter aliases keep the table rows short.
constexpr auto D = TextEntryMode::Description;
constexpr auto L = TextEntryMode::Label;
constexpr auto P = TextEntryMode::Password;
constexpr auto S = TextEntryMode::Search;

const std::string kSpecial = "Special characters are not allowed.    ";
const std::string kSpecialOrSpace = "Special characters and spaces are not allowed.    ";
const std::string kReserved = "\"none\" is a reserved keyword and can not be used in this context.     ";

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct Case {
    TextEntryMode mode;
    std::string text;
    // nullopt means the text is accepted.
    std::optional<std::string> refusal;
};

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
        {P, std::string(301, ' '), "Password is too long. Max size is 300 characters.    "},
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
    };
    // On a mismatch, prints the mode number and the text so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(textEntryRefusal(c.mode, c.text), c.refusal)
            << "mode " << static_cast<int>(c.mode) << " text \"" << c.text << "\"";
}

TEST(TextEntryRefusal, RefusesEverySpecialCharacter) {
    // "ab" passes in description mode, and "abcdefgh" meets the password minimum of 8, so only the
    // appended character can cause a refusal.
    for (const char c : std::string("`~@#$%^&*()[]{}|;\"'<,>?/!")) {
        EXPECT_EQ(textEntryRefusal(D, std::string("ab") + c), kSpecial) << c;
        EXPECT_EQ(textEntryRefusal(P, std::string("abcdefgh") + c), kSpecialOrSpace) << c;
    }
}

}  // namespace
}  // namespace arkelon
