#pragma once
// Settings files: lines of a key, a colon and a value, read the way a fixed-size line
// buffer reads them, so that over-long lines arrive in pieces.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arkelon {

// Read buffer sizes of the catalogue; the last byte of a buffer ends the text.
inline constexpr size_t kDefaultLineBuffer = 500;
inline constexpr size_t kShortLineBuffer = 330;
// For files whose lines are read whole.
inline constexpr size_t kWholeLines = 0;

class SettingsFile {
public:
    // Empty when the file cannot be opened. Lines are newline-free pieces of at most
    // bufferSize - 1 characters; pieces of minLength characters or fewer are dropped.
    static std::optional<SettingsFile> read(const std::string& path, size_t bufferSize = kDefaultLineBuffer,
                                            size_t minLength = 0);

    // Value of the last line that begins with key (key includes its colon).
    std::optional<std::string> value(std::string_view key) const;
    // Values of every line that begins with key, in file order.
    std::vector<std::string> values(std::string_view key) const;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Replaces the file with the given text; false when it cannot be written.
bool writeSettingsText(const std::string& path, std::string_view text);

// The C atoi rule: optional blanks and sign, leading digits, anything else gives 0.
int readNumber(std::string_view text);

}  // namespace arkelon
