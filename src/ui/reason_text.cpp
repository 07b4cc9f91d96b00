/*
 * Turns a Reason into display text: the headline, then the detail on its own line when there is
 * one. The padded form also puts five spaces at the end of every headline line.
 */
#include "ui/reason_text.h"

#include <string_view>

namespace arkelon {

namespace {

std::string withDetail(std::string text, const std::string& detail) {
    return detail.empty() ? text : text + "\n" + detail;
}

}  // namespace

std::string paddedText(const Reason& reason) {
    constexpr std::string_view kPadding = "     ";
    std::string text;
    size_t start = 0;
    for (;;) {
        const size_t end = reason.headline.find('\n', start);
        text.append(reason.headline, start, end == std::string::npos ? std::string::npos : end - start);
        text += kPadding;
        // The pad is added before the break test, so the last line is padded too: headline "A\nB"
        // becomes "A     \nB     ".
        if (end == std::string::npos) break;
        text += '\n';
        start = end + 1;
    }
    return withDetail(std::move(text), reason.detail);
}

std::string plainText(const Reason& reason) { return withDetail(reason.headline, reason.detail); }

}  // namespace arkelon
