#pragma once
// The desktop clipboard's picture through Qt.
#include "core/ports/clipboard_image.h"

namespace arkelon {

class QtClipboardImage final : public ClipboardImage {
public:
    bool holdsImage() override;
    ClipboardSave saveBitmap(const std::string& path) override;
};

}  // namespace arkelon
