#pragma once
// The rules of the one-line text entry through which descriptions, labels, passwords and
// search texts are typed: what Save refuses, in which order, and with which words.
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/prompts.h"

namespace arkelon {

// The most characters the edit accepts while typing.
inline constexpr int kTextEntryTypingLimit = 330;

// "Description", "Label" or "Password": the word the refusals name.
std::string_view textEntryFieldWord(TextEntryMode mode);

// The refusal Save shows for `text`, or nothing when the text is accepted.
std::optional<std::string> textEntryRefusal(TextEntryMode mode, std::string_view text);

}  // namespace arkelon
