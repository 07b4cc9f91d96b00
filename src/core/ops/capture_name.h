#pragma once
// The name a user types for a captured picture becomes a file name in the Temp folder, so it
// is held to the description's rules and, beyond them, to what a file name may be here.
#include <optional>
#include <string>
#include <string_view>

namespace arkelon {

// Where a capture came from: it decides the wording and the file type.
enum class CaptureSource { Clipboard, Scanner };

struct CaptureWording {
    std::string_view nameCaption;
    std::string_view extension;
    std::string_view renameFailed;
    std::string_view updating;
    std::string_view adding;
    // The work file the capture lands in before it is named.
    std::string_view workFile;
};

const CaptureWording& captureWording(CaptureSource source);

// The most bytes one name of the file system holds.
inline constexpr size_t kLongestFileName = 255;

// Why the typed name cannot name the picture's file, or nothing when it can.
std::optional<std::string> captureNameRefusal(std::string_view name, std::string_view extension);

// temp + name + extension, or nothing unless that file lies directly in `temp`.
std::optional<std::string> capturePath(const std::string& temp, std::string_view name, std::string_view extension);

}  // namespace arkelon
