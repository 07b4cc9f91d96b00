#pragma once
#include "core/ports/open_with_app.h"

namespace arkelon {

// Opens files through xdg-open. xdg-open waits for the application to end and tells missing
// and broken associations apart only by exit codes after that wait, so the association is
// looked up first with xdg-mime, exactly as xdg-open looks it up, and xdg-open is then
// started in the background.
class XdgOpenApp final : public OpenWithApp {
public:
    OpenResult open(const std::string& path) override;
};

}  // namespace arkelon
