/*
 * Reads a settings file into lines, looks keys up in them, and writes settings text back as raw
 * bytes. SettingsFile::read drops only the CR bytes that come before an LF, then splits the text
 * the way a fixed-size line buffer would and keeps the pieces longer than minLength. value returns
 * the rest of the last line that starts with the key, values the rest of every such line in order.
 * readNumber turns a value into an int.
 */
#include "core/settings/settings_file.h"

#include <climits>

#include "core/common/file_bytes.h"

namespace arkelon {

namespace {

// Files written on Windows carry CR LF; text mode there drops the CR before the buffer sees it.
std::string withoutCarriageReturns(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone CR, not followed by LF, stays in the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace

std::optional<SettingsFile> SettingsFile::read(const std::string& path, size_t bufferSize, size_t minLength) {
    auto content = readFileText(path);
    if (!content) return std::nullopt;
    const std::string text = withoutCarriageReturns(std::move(*content));

    // A buffer of n holds n - 1 characters, as a C string buffer does; 10 gives pieces of at most
    // 9.
    const size_t pieceMax = bufferSize == kWholeLines ? std::string::npos : bufferSize - 1;
    SettingsFile file;
    size_t at = 0;
    while (at < text.size()) {
        const size_t newline = text.find('\n', at);
        const size_t lineEnd = newline == std::string::npos ? text.size() : newline;
        size_t pieceLength = lineEnd - at;
        bool endsLine = true;
        // The newline itself needs room in the buffer; without it the line is cut here.
        if (pieceMax != std::string::npos && pieceLength + (newline == std::string::npos ? 0 : 1) > pieceMax) {
            pieceLength = std::min(pieceLength, pieceMax);
            endsLine = false;
        }
        std::string piece = text.substr(at, pieceLength);
        at += pieceLength;
        // The newline is consumed only with the piece that ends the line, so the rest of a cut
        // line starts exactly where the cut fell.
        if (endsLine && newline != std::string::npos) ++at;
        // Empty pieces never pass, since size 0 is not greater than any minLength.
        if (piece.size() > minLength) file.lines_.push_back(std::move(piece));
    }
    return file;
}

std::optional<std::string> SettingsFile::value(std::string_view key) const {
    std::optional<std::string> found;
    for (const std::string& line : lines_)
        if (line.starts_with(key)) found = line.substr(key.size());
    return found;
}

std::vector<std::string> SettingsFile::values(std::string_view key) const {
    std::vector<std::string> found;
    for (const std::string& line : lines_)
        if (line.starts_with(key)) found.push_back(line.substr(key.size()));
    return found;
}

bool writeSettingsText(const std::string& path, std::string_view text) {
    // The text is written as it is; no newline is added.
    return writeFileBytes(path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

int readNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Saturates on overflow: "99999999999" gives INT_MAX and "-99999999999" INT_MIN;
        // "-2147483648" also gives INT_MIN, since its magnitude passes INT_MAX.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace arkelon
