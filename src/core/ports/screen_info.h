#pragma once
#include <optional>

namespace arkelon {

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    // Vertical logical resolution of the primary screen; empty when there is no screen.
    virtual std::optional<int> logicalDpiY() const = 0;
};

// For runs without a screen: the resolution check is skipped.
class NoScreen final : public ScreenInfo {
public:
    std::optional<int> logicalDpiY() const override { return std::nullopt; }
};

}  // namespace arkelon
