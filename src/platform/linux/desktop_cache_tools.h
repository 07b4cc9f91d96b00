#pragma once
// The desktop's caches rebuilt by desktop-file-utils and shared-mime-info.
#include "core/ports/desktop_caches.h"

namespace arkelon {

class DesktopCacheTools final : public DesktopCaches {
public:
    void refresh(const std::string& dataHome) override;
};

}  // namespace arkelon
