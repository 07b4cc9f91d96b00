/*
 * Holds the Select File Format(s) dialog's choice: either an index into kBuiltInFileTypes or the
 * user's own comma-separated list. save returns the text to store, and it refuses an own list that
 * is empty, too long or badly formed.
 */
#include "app/file_formats.h"

#include <algorithm>

#include "core/common/path_rules.h"
#include "core/ops/saved_search.h"
#include "core/ports/prompts.h"

namespace arkelon {

namespace {
constexpr size_t kMaxOwnText = 60;
}  // namespace

FileFormats::FileFormats(const std::string& current, Prompts& prompts) : prompts_(prompts) {
    // The current text must match a built-in entry exactly; any other non-empty text becomes the
    // own list, and empty text keeps index 0.
    const auto found = std::find(kBuiltInFileTypes.begin(), kBuiltInFileTypes.end(), current);
    if (found != kBuiltInFileTypes.end()) {
        builtIn_ = static_cast<int>(found - kBuiltInFileTypes.begin());
    } else if (!current.empty()) {
        own_ = true;
        ownText_ = current;
    }
}

void FileFormats::chooseBuiltIn(int index) {
    // Out-of-range indexes are clamped. For example, 30 becomes 24 and -1 becomes 0.
    builtIn_ = std::clamp(index, 0, static_cast<int>(kBuiltInFileTypes.size()) - 1);
}

void FileFormats::setOwnList(bool own) {
    own_ = own;
    // Unchecking resets both the index and the typed text, so checking again starts from an empty
    // list.
    if (!own) {
        builtIn_ = 0;
        ownText_.clear();
    }
}

std::optional<std::string> FileFormats::save() {
    if (!own_) return std::string(kBuiltInFileTypes[static_cast<size_t>(builtIn_)]);
    if (ownText_.empty()) {
        showError(prompts_, "Please enter at least one extenstion first.    ");
        return std::nullopt;
    }
    // Over 60 characters is refused rather than cut.
    if (ownText_.size() > kMaxOwnText) {
        showError(prompts_, "Too many file extensions.     ");
        return std::nullopt;
    }
    // Own text equal to the first built-in entry is refused the same way as a malformed list.
    if (ownText_ == kBuiltInFileTypes[0] || !validFileTypes(ownText_)) {
        showError(prompts_,
                  "Please verify your file extensions. Proper Format: ext,ext,ext,ext    \nletters or digits for each, "
                  "comma after each (except the very last one)    ");
        return std::nullopt;
    }
    // Names are compared lower-cased, so the list is kept that way too.
    return asciiLower(ownText_);
}

}  // namespace arkelon
