#pragma once
// One case fold for every text search that ignores letter case: the first look at the vault
// and every later keystroke must agree, for all of Unicode and not only for ASCII.
#include <string>
#include <string_view>

namespace arkelon {

// The text with every character mapped to its simple case fold; bytes that are not UTF-8
// pass unchanged. Folding the whole text first and then searching it is the intended use.
std::string foldCase(std::string_view text);

// True when `folded` contains `foldedPart`; both already folded.
inline bool containsFolded(std::string_view folded, std::string_view foldedPart) {
    return folded.find(foldedPart) != std::string_view::npos;
}

}  // namespace arkelon
