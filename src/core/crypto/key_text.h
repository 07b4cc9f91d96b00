#pragma once
// How a typed key becomes the bytes of the cipher's key: one byte per character, the
// character's own code for U+0000 to U+00FF, as a key typed on a Windows system is stored.
// Characters beyond that range have no byte of their own and are refused, so a key means
// the same bytes on every system and its length in characters is its length in bytes.
#include <optional>
#include <string>
#include <string_view>

namespace arkelon {

// The key's bytes; nothing when `typed` is not UTF-8 or holds a character beyond U+00FF.
std::optional<std::string> keyBytes(std::string_view typed);

// Why `typed` can not be written as a key, naming the first character without a byte;
// nothing when every character has one. `word` names the field, as in "Password".
std::optional<std::string> keyCharacterRefusal(std::string_view word, std::string_view typed);

}  // namespace arkelon
