#pragma once
// Drives through libburn, the image through libisofs, erasing through libisoburn (only it
// blanks random-access media such as image files). Drives a scan cannot see, such as image
// files addressed as "stdio:/path", are named by the caller and listed after the scanned ones.
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/disc_burner.h"

namespace arkelon {

class LibburnDiscBurner final : public DiscBurner {
public:
    explicit LibburnDiscBurner(std::vector<std::string> extraAddresses = {}) : extra_(std::move(extraAddresses)) {}
    std::vector<DiscDrive> drives() override;
    DiscResult burn(const std::string& address, const std::string& file, const std::string& label,
                    const DiscListener& listener) override;
    DiscResult erase(const std::string& address, const DiscListener& listener) override;

private:
    std::vector<std::string> extra_;
};

// The extra drive addresses in ARKELON_BURN_DRIVES, separated by ";" (for tests and for image
// files: "stdio:/abs/backup.iso").
std::vector<std::string> extraDriveAddresses(const char* variable = "ARKELON_BURN_DRIVES");
std::vector<std::string> splitDriveAddresses(std::string_view text);

}  // namespace arkelon
