#include "app/help_log.h"

namespace arkelon {

std::string escapeLogLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    // Only ASCII characters are replaced, and no byte of a multi-byte UTF-8 sequence is
    // ASCII, so a sequence is never split.
    for (const char c : line) {
        switch (c) {
            case '&': out += "&#38;"; break;
            case '<': out += "&#60;"; break;
            case '>': out += "&#62;"; break;
            case '"': out += "&#34;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string logFragment(const std::vector<std::string>& lines) {
    std::string fragment = "<font color=\"black\">";
    for (const std::string& line : lines) {
        fragment += escapeLogLine(line);
        fragment += "<br>";
    }
    return fragment;
}

}  // namespace arkelon
