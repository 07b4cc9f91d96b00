#pragma once
// The picture on the desktop's clipboard, as a capture takes it.
#include <string>

namespace arkelon {

enum class ClipboardSave { Saved, NoImage, Unreadable, NotWritten };

class ClipboardImage {
public:
    virtual ~ClipboardImage() = default;
    virtual bool holdsImage() = 0;
    // Writes the clipboard's picture to `path` as a 24-bit BMP file.
    virtual ClipboardSave saveBitmap(const std::string& path) = 0;
};

}  // namespace arkelon
