/*
 * Fixes the wording, extension and work file for a clipboard or scanner capture, and checks the
 * name typed for it: captureNameRefusal applies the description rules, then refuses a backslash
 * and an overlong name, and capturePath joins the accepted name onto the Temp folder.
 */
#include "core/ops/capture_name.h"

#include "core/ops/text_entry.h"

namespace arkelon {

namespace {

constexpr CaptureWording kClipboard{"Enter Name For Clipboard File",
                                    ".bmp",
                                    "Unable to rename clipboard file.     ",
                                    "Updating clipboard image...",
                                    "Adding clipboard image...",
                                    "clipboard.bmp"};
constexpr CaptureWording kScanner{"Enter Name For Scanned File",
                                  ".jpg",
                                  "Unable to rename scanned file.     ",
                                  "Updating scanned image...",
                                  "Adding scanned image...",
                                  "scan.jpg"};

}  // namespace

const CaptureWording& captureWording(CaptureSource source) {
    // Any source but Clipboard gets the scanner wording.
    return source == CaptureSource::Clipboard ? kClipboard : kScanner;
}

std::optional<std::string> captureNameRefusal(std::string_view name, std::string_view extension) {
    if (auto refusal = textEntryRefusal(TextEntryMode::Description, name)) return refusal;
    // The list shows names split at either separator: a "\" would show another name than the file's.
    if (name.find('\\') != std::string_view::npos) return std::string("Special characters are not allowed.    ");
    // Counted in bytes: with ".jpg" the name may hold 251 bytes, the number the message gives.
    if (name.size() + extension.size() > kLongestFileName)
        return "Name is too long for a file name. Max size is " + std::to_string(kLongestFileName - extension.size()) +
               " bytes.    ";
    return std::nullopt;
}

std::optional<std::string> capturePath(const std::string& temp, std::string_view name, std::string_view extension) {
    const std::string fileName = std::string(name) + std::string(extension);
    // The trailing '/' is required so that plain concatenation lands inside temp.
    if (temp.empty() || temp.back() != '/') return std::nullopt;
    // Refusing ".", "..", '/' and NUL keeps the joined path from naming the folder itself, its
    // parent, a subfolder or a string cut short.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
        fileName.find('\0') != std::string::npos)
        return std::nullopt;
    return temp + fileName;
}

}  // namespace arkelon
