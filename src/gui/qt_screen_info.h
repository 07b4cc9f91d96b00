#pragma once
#include "core/ports/screen_info.h"

namespace arkelon {

// Logical DPI of the primary screen; needs a QGuiApplication.
class QtScreenInfo final : public ScreenInfo {
public:
    std::optional<int> logicalDpiY() const override;
};

}  // namespace arkelon
