#pragma once
// A new key is typed twice before anything is encrypted with it, wherever it is typed: a typo
// in a masked entry would otherwise lock the user out of the vault for good.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace arkelon {

inline constexpr std::string_view kKeysDiffer = "The two keys you typed are different. Please type the key again.     ";

// Asks for the key (`again` false), then for it again, until both agree; each mismatch is
// told through `differ` first. Nothing when `ask` gives nothing: the user gave up.
std::optional<std::string> askNewKey(const std::function<std::optional<std::string>(bool again)>& ask,
                                     const std::function<void()>& differ);

}  // namespace arkelon
