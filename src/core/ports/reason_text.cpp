/*
 * Turns a Reason into the text of a message box, a plain block or a single log line, and shows an
 * Outcome through Prompts. paddedText and plainText both end in withDetail, which adds the detail
 * on a line of its own. oneLineText reuses plainText and then strips it with unpaddedText, so no
 * padding reaches a log.
 */
#include "core/ports/reason_text.h"

#include <string_view>

#include "core/ports/prompts.h"

namespace arkelon {

namespace {

// An empty detail adds nothing, not even the newline.
std::string withDetail(std::string text, const std::string& detail) {
    return detail.empty() ? text : text + "\n" + detail;
}

}  // namespace

std::string paddedText(const Reason& reason) {
    constexpr std::string_view kPadding = "     ";
    std::string text;
    size_t start = 0;
    // Every headline line gets the padding, the last included: "A\nB" becomes "A     \nB     ",
    // and a headline ending in a newline leaves a final line that holds only the padding.
    for (;;) {
        const size_t end = reason.headline.find('\n', start);
        text.append(reason.headline, start, end == std::string::npos ? std::string::npos : end - start);
        text += kPadding;
        if (end == std::string::npos) break;
        text += '\n';
        start = end + 1;
    }
    return withDetail(std::move(text), reason.detail);
}

std::string plainText(const Reason& reason) { return withDetail(reason.headline, reason.detail); }

std::string unpaddedText(std::string_view box, std::string_view separator) {
    std::string text;
    // The bound is <= so that the part after a final newline, and an empty box, still pass once;
    // only spaces are trimmed, so "Failed     \nDisk full" with " " gives "Failed Disk full".
    for (size_t start = 0; start <= box.size();) {
        size_t end = box.find('\n', start);
        if (end == std::string_view::npos) end = box.size();
        std::string_view line = box.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        if (!line.empty()) {
            if (!text.empty()) text += separator;
            text += line;
        }
        start = end + 1;
    }
    return text;
}

std::string oneLineText(const Reason& reason) { return unpaddedText(plainText(reason), " "); }

void showOutcome(Prompts& prompts, const Outcome& outcome) {
    // A failure with an empty headline shows no error box; warnings and notes show even when the
    // outcome succeeded.
    if (!outcome.ok && !outcome.reason.headline.empty()) showError(prompts, paddedText(outcome.reason));
    for (const Reason& warning : outcome.warnings) showError(prompts, paddedText(warning));
    for (const Reason& note : outcome.notes) showInformation(prompts, paddedText(note));
}

}  // namespace arkelon
